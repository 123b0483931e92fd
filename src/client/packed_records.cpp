#include "client/packed_records.h"

#include <algorithm>

namespace omb_desktop::client {

namespace {

// A mark is set on the first record written whole once this many entries followed the
// last mark: finding a record reads past at most this many entries.
constexpr std::size_t kMarkEvery = 64;

// The first block is small, later ones grow with the list, up to this size.
constexpr std::size_t kMinBlock = std::size_t{4} << 10;
constexpr std::size_t kMaxBlock = std::size_t{1} << 20;

// An entry is a record written whole, or a run of repeats of the record written whole
// before it: the byte 0 and the run's length, 1 to 255, in one byte.
constexpr std::size_t kRunBytes = 2;
constexpr unsigned kLongestRun = 0xFF;

// A whole record begins with its length in 7 bits a byte, low bits first, the high bit
// set on every byte but the last. The length takes as many bytes as the longest the
// record could be, so that it can be reserved before the record is written (a shorter
// length is written with high groups of zero); it is never 0, which begins a run.
constexpr std::size_t length_bytes(std::size_t most) {
  std::size_t n = 1;
  while (most >= 0x80) {
    most >>= 7;
    ++n;
  }
  return n;
}

void put_length(char* out, std::size_t bytes, std::size_t width) {
  for (std::size_t i = 0; i + 1 < width; ++i) {
    *out++ = static_cast<char>((bytes & 0x7F) | 0x80);
    bytes >>= 7;
  }
  *out = static_cast<char>(bytes);
}

// The record written whole at `in`; moves `in` past it.
std::string_view take_record(const char*& in) {
  std::size_t n = 0;
  for (int shift = 0;; shift += 7) {
    const auto byte = static_cast<unsigned char>(*in++);
    n |= static_cast<std::size_t>(byte & 0x7F) << shift;
    if ((byte & 0x80) == 0) break;
  }
  const std::string_view record(in, n);
  in += n;
  return record;
}

}  // namespace

PackedRecords::Block::Block(const Block& other)
    : bytes(std::make_unique_for_overwrite<char[]>(other.size)),
      used(other.used),
      size(other.size) {
  if (used != 0) std::memcpy(bytes.get(), other.bytes.get(), used);
}

// A copy compares its next record with none, and writes it whole.
PackedRecords::PackedRecords(const PackedRecords& other)
    : blocks_(other.blocks_),
      marks_(other.marks_),
      size_(other.size_),
      packed_(other.packed_),
      entries_(other.entries_),
      mark_next_(other.mark_next_) {}

PackedRecords::PackedRecords(PackedRecords&& other) noexcept {
  *this = std::move(other);
}

PackedRecords& PackedRecords::operator=(const PackedRecords& other) {
  if (this != &other) *this = PackedRecords(other);
  return *this;
}

PackedRecords& PackedRecords::operator=(PackedRecords&& other) noexcept {
  if (this != &other) {
    // The blocks move whole, so the places kept in them stay valid.
    blocks_ = std::exchange(other.blocks_, {});
    marks_ = std::exchange(other.marks_, {});
    size_ = std::exchange(other.size_, 0);
    packed_ = std::exchange(other.packed_, 0);
    last_ = std::exchange(other.last_, nullptr);
    last_size_ = std::exchange(other.last_size_, 0);
    run_ = std::exchange(other.run_, nullptr);
    entries_ = std::exchange(other.entries_, 0);
    mark_next_ = std::exchange(other.mark_next_, true);
  }
  return *this;
}

char* PackedRecords::reserve(std::size_t most) {
  length_bytes_ = length_bytes(most);
  const std::size_t bytes = length_bytes_ + most;
  if (blocks_.empty() || blocks_.back().size - blocks_.back().used < bytes) [[unlikely]] {
    const std::size_t size = std::max(std::clamp(packed_, kMinBlock, kMaxBlock), bytes);
    blocks_.push_back({std::make_unique_for_overwrite<char[]>(size), 0, size});
    // Entries are found by reading on from a mark, which never leaves its block.
    mark_next_ = true;
  }
  Block& block = blocks_.back();
  return block.bytes.get() + block.used + length_bytes_;
}

void PackedRecords::commit(std::size_t bytes) {
  Block& block = blocks_.back();
  char* const entry = block.bytes.get() + block.used;
  const char* const record = entry + length_bytes_;
  const bool repeat =
      last_ != nullptr && bytes == last_size_ && std::memcmp(record, last_, bytes) == 0;
  ++size_;
  if (repeat && run_ != nullptr && static_cast<unsigned char>(*run_) < kLongestRun) {
    *run_ = static_cast<char>(static_cast<unsigned char>(*run_) + 1);
    return;
  }
  const bool mark = mark_next_ || entries_ >= kMarkEvery;
  std::size_t taken = kRunBytes;
  if (repeat && !mark) {
    entry[0] = 0;
    entry[1] = 1;
    run_ = entry + 1;
  } else {
    put_length(entry, bytes, length_bytes_);
    taken = length_bytes_ + bytes;
    last_ = record;
    last_size_ = bytes;
    run_ = nullptr;
    if (mark) {
      marks_.push_back(
          {size_ - 1, (static_cast<Ref>(blocks_.size() - 1) << 32) | static_cast<Ref>(block.used)});
      entries_ = 0;
      mark_next_ = false;
    }
  }
  ++entries_;
  block.used += taken;
  packed_ += taken;
}

const char* PackedRecords::at(Ref ref) const noexcept {
  return blocks_[static_cast<std::size_t>(ref >> 32)].bytes.get() + (ref & 0xFFFFFFFFu);
}

std::string_view PackedRecords::operator[](std::size_t index) const {
  const auto mark = std::upper_bound(marks_.begin(), marks_.end(), index,
                                     [](std::size_t row, const Mark& m) { return row < m.row; }) -
                    1;
  const char* in = at(mark->ref);
  std::string_view record = take_record(in);  // a marked record is written whole
  for (std::size_t row = mark->row; row < index;) {
    if (*in != 0) {
      record = take_record(in);
      ++row;
      continue;
    }
    const unsigned run = static_cast<unsigned char>(in[1]);
    if (index <= row + run) break;
    row += run;
    in += kRunBytes;
  }
  return record;
}

void PackedRecords::append(PackedRecords&& tail) {
  if (tail.empty()) return;
  const Ref base = static_cast<Ref>(blocks_.size()) << 32;
  for (auto& block : tail.blocks_) blocks_.push_back(std::move(block));
  marks_.reserve(marks_.size() + tail.marks_.size());
  for (const Mark& mark : tail.marks_) marks_.push_back({mark.row + size_, mark.ref + base});
  size_ += tail.size_;
  packed_ += tail.packed_;
  // The tail's blocks moved whole: its last record and run stand where they stood.
  last_ = tail.last_;
  last_size_ = tail.last_size_;
  run_ = tail.run_;
  entries_ = tail.entries_;
  mark_next_ = tail.mark_next_;
  tail = PackedRecords();
}

}  // namespace omb_desktop::client
