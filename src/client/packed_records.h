#pragma once
// Records of varying length packed one after another in a few large blocks: the storage of
// lists that may hold millions of entries read from one answer, where what each entry
// costs beyond its own bytes decides how much memory the answer takes. A record costs its
// bytes and its length (one byte for most); records equal to the one before them cost two
// bytes for up to 255 of them; and only the place of one record in 64 is kept, the others
// being found from it.
//
// A record is any run of at least one byte whose meaning its owner knows (CatalogList,
// ProfileList). Texts inside records are written with put_text and read with take_text.
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <memory>
#include <string_view>
#include <utility>
#include <vector>

namespace omb_desktop::client {

namespace packed {

// The most bytes a text's length takes.
inline constexpr std::size_t kMaxLengthBytes = (sizeof(std::size_t) * 8 + 6) / 7;

// Writes `text` at `out` as its length (7 bits a byte, low bits first, the high bit set on
// every byte but the last) and its bytes, at most kMaxLengthBytes + text.size() bytes;
// gives the end of what it wrote.
[[gnu::always_inline]] inline char* put_text(char* out, std::string_view text) {
  std::size_t length = text.size();
  while (length >= 0x80) {
    *out++ = static_cast<char>((length & 0x7F) | 0x80);
    length >>= 7;
  }
  *out++ = static_cast<char>(length);
  const std::size_t n = text.size();
  // Most texts are short: copied in two or three overlapping moves, without a call.
  const char* in = text.data();
  if (n >= 8) {
    if (n <= 16) {
      std::memcpy(out, in, 8);
      std::memcpy(out + n - 8, in + n - 8, 8);
    } else {
      std::memcpy(out, in, n);
    }
  } else if (n >= 4) {
    std::memcpy(out, in, 4);
    std::memcpy(out + n - 4, in + n - 4, 4);
  } else if (n != 0) {
    out[0] = in[0];
    out[n / 2] = in[n / 2];
    out[n - 1] = in[n - 1];
  }
  return out + n;
}

// The text that put_text wrote at `in`; moves `in` past it.
inline std::string_view take_text(const char*& in) {
  std::size_t n = 0;
  for (int shift = 0;; shift += 7) {
    const auto byte = static_cast<unsigned char>(*in++);
    n |= static_cast<std::size_t>(byte & 0x7F) << shift;
    if ((byte & 0x80) == 0) break;
  }
  const std::string_view text(in, n);
  in += n;
  return text;
}

}  // namespace packed

class PackedRecords {
 public:
  PackedRecords() = default;
  PackedRecords(const PackedRecords& other);
  PackedRecords(PackedRecords&& other) noexcept;
  PackedRecords& operator=(const PackedRecords& other);
  PackedRecords& operator=(PackedRecords&& other) noexcept;
  ~PackedRecords() = default;

  // Room for a record of at most `most` (> 0) bytes: write it at the place given, then
  // commit the bytes written, before anything else is done to the list.
  [[nodiscard]] char* reserve(std::size_t most);
  void commit(std::size_t bytes);

  [[nodiscard]] std::size_t size() const noexcept { return size_; }
  [[nodiscard]] bool empty() const noexcept { return size_ == 0; }
  // The record at `index` (< size()); valid until the list changes.
  [[nodiscard]] std::string_view operator[](std::size_t index) const;

  // Moves the records of `tail` after this list's records.
  void append(PackedRecords&& tail);

 private:
  // A place in the blocks: the block's index in the high half, the offset within it below.
  using Ref = std::uint64_t;
  // The row of a record whose place is kept, and that place; such a record is always
  // written whole.
  struct Mark {
    std::size_t row;
    Ref ref;
  };

  // Bytes packed one after another, never beyond its size.
  struct Block {
    std::unique_ptr<char[]> bytes;
    std::size_t used = 0;
    std::size_t size = 0;

    Block(std::unique_ptr<char[]> b, std::size_t u, std::size_t s)
        : bytes(std::move(b)), used(u), size(s) {}
    Block(const Block& other);
    Block(Block&&) noexcept = default;
    Block& operator=(const Block& other) { return *this = Block(other); }
    Block& operator=(Block&&) noexcept = default;
    ~Block() = default;
  };

  [[nodiscard]] const char* at(Ref ref) const noexcept;

  std::vector<Block> blocks_;
  std::vector<Mark> marks_;  // in row order, the first at row 0
  std::size_t size_ = 0;
  std::size_t packed_ = 0;  // bytes packed so far, sizes the next block
  // The record written last in full, for the comparison with the next; the count of the
  // run of its repeats that follows it, if any; the entries (records and runs) written
  // since the last mark; and whether the next record written whole must be marked, as the
  // first of a block must.
  const char* last_ = nullptr;
  std::size_t last_size_ = 0;
  char* run_ = nullptr;
  std::size_t entries_ = 0;
  bool mark_next_ = true;
  // Set by reserve for commit: how many bytes the record's length takes.
  std::size_t length_bytes_ = 0;
};

}  // namespace omb_desktop::client
