#include "client/catalog_list.h"

#include "client/catalog_item.h"

#include <algorithm>
#include <cstring>
#include <utility>

namespace omb_desktop::client {

namespace {

// A packed record: two bytes of flags, then each text as its length (7 bits a byte, low
// bits first, the high bit set on every byte but the last) and its bytes: kind, id,
// title, subtitle, page, rights note, then those optional texts that are present, in the
// order of their flags.
enum Flag : std::uint16_t {
  kPlays = 1u << 0,
  kBasis = 1u << 1,
  kReason = 1u << 2,
  kStream = 1u << 3,
  kTextUrl = 1u << 4,
  kGutenbergText = 1u << 5,
  kTextIsHtml = 1u << 6,
};
// The detail kind's code plus one above the flags; 0 for none.
constexpr int kDetailShift = 8;

// The first block is small, later ones grow with the list, up to this size.
constexpr std::size_t kMinBlock = std::size_t{4} << 10;
constexpr std::size_t kMaxBlock = std::size_t{1} << 20;

// The most bytes a text's length takes.
constexpr std::size_t kMaxLengthBytes = (sizeof(std::size_t) * 8 + 6) / 7;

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

std::string_view take_text(const char*& in) {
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

std::optional<std::string_view> viewed(const std::optional<std::string>& text) {
  if (!text) return std::nullopt;
  return std::string_view(*text);
}

CatalogRow row_of(const CatalogItem& item) {
  CatalogRow row;
  row.kind = item.kind;
  row.id = item.id;
  row.title = item.title;
  row.subtitle = item.subtitle;
  row.page = item.page;
  row.in_app = {item.in_app.plays, viewed(item.in_app.basis), viewed(item.in_app.reason),
                item.in_app.text};
  row.stream_url = viewed(item.stream_url);
  row.text_url = viewed(item.text_url);
  row.detail = item.detail;
  row.text_is_html = item.text_is_html;
  return row;
}

}  // namespace

CatalogList::CatalogList(std::initializer_list<CatalogItem> items) {
  for (const auto& item : items) push_back(item);
}

CatalogItem CatalogList::Iterator::operator*() const {
  return (*list_)[index_];
}

CatalogList::Block::Block(const Block& other)
    : bytes(std::make_unique_for_overwrite<char[]>(other.size)),
      used(other.used),
      size(other.size) {
  if (used != 0) std::memcpy(bytes.get(), other.bytes.get(), used);
}

CatalogList::Block& CatalogList::new_block(std::size_t bytes) {
  const std::size_t size = std::max(std::clamp(packed_, kMinBlock, kMaxBlock), bytes);
  blocks_.push_back({std::make_unique_for_overwrite<char[]>(size), 0, size});
  return blocks_.back();
}

// Called for every record: the common case is kept inline.
[[gnu::always_inline]] inline CatalogList::Block& CatalogList::room_for(std::size_t bytes) {
  if (!blocks_.empty() && blocks_.back().size - blocks_.back().used >= bytes) [[likely]] {
    return blocks_.back();
  }
  return new_block(bytes);
}

[[gnu::always_inline]] inline CatalogList::Ref CatalogList::commit(Block& block,
                                                                   std::size_t bytes) {
  const std::size_t offset = block.used;
  block.used += bytes;
  packed_ += bytes;
  return (static_cast<Ref>(blocks_.size() - 1) << 32) | static_cast<Ref>(offset);
}

const char* CatalogList::at(Ref ref) const noexcept {
  return blocks_[static_cast<std::size_t>(ref >> 32)].bytes.get() + (ref & 0xFFFFFFFFu);
}

// Inlined into append, which runs once for every item of an answer.
[[gnu::always_inline]] inline CatalogList::Ref CatalogList::pack(const CatalogRow& row) {
  const unsigned detail = row.detail ? static_cast<unsigned>(*row.detail) + 1 : 0;
  auto flags = static_cast<std::uint16_t>(detail << kDetailShift);
  if (row.in_app.plays) flags |= kPlays;
  if (row.gutenberg_text) flags |= kGutenbergText;
  if (row.text_is_html) flags |= kTextIsHtml;
  // Room for the longest lengths is reserved, and only what the record takes is kept: no
  // pass over the lengths beforehand.
  std::size_t most = sizeof flags + 6 * kMaxLengthBytes + row.kind.size() + row.id.size() +
                     row.title.size() + row.subtitle.size() + row.page.size() +
                     row.in_app.text.size();
  const auto optional_text = [&](const std::optional<std::string_view>& text, Flag flag) {
    if (!text) return;
    flags |= flag;
    most += kMaxLengthBytes + text->size();
  };
  optional_text(row.in_app.basis, kBasis);
  optional_text(row.in_app.reason, kReason);
  optional_text(row.stream_url, kStream);
  optional_text(row.text_url, kTextUrl);

  Block& block = room_for(most);
  char* const start = block.bytes.get() + block.used;
  char* out = start;
  std::memcpy(out, &flags, sizeof flags);
  out += sizeof flags;
  out = put_text(out, row.kind);
  out = put_text(out, row.id);
  out = put_text(out, row.title);
  out = put_text(out, row.subtitle);
  out = put_text(out, row.page);
  out = put_text(out, row.in_app.text);
  if (row.in_app.basis) out = put_text(out, *row.in_app.basis);
  if (row.in_app.reason) out = put_text(out, *row.in_app.reason);
  if (row.stream_url) out = put_text(out, *row.stream_url);
  if (row.text_url) out = put_text(out, *row.text_url);
  return commit(block, static_cast<std::size_t>(out - start));
}

void CatalogList::append(const CatalogRow& row) {
  rows_.push_back(pack(row));
}

void CatalogList::close_section(std::string_view section) {
  const std::size_t start = sections_.empty() ? 0 : sections_.back().end;
  if (rows_.size() == start) return;
  Block& block = room_for(kMaxLengthBytes + section.size());
  char* const out = block.bytes.get() + block.used;
  const Ref label = commit(block, static_cast<std::size_t>(put_text(out, section) - out));
  sections_.push_back({label, rows_.size()});
}

void CatalogList::push_back(const CatalogItem& item) {
  append(row_of(item));
  if (sections_.size() > 0 && sections_.back().end + 1 == rows_.size() &&
      label_of(sections_.back().end - 1) == item.section) {
    sections_.back().end = rows_.size();
  } else {
    close_section(item.section);
  }
}

void CatalogList::set(std::size_t index, const CatalogItem& item) {
  if (label_of(index) == item.section) {
    rows_[index] = pack(row_of(item));  // the old record stays unused in its block
    return;
  }
  CatalogList rebuilt;
  for (std::size_t i = 0; i < size(); ++i) rebuilt.push_back(i == index ? item : (*this)[i]);
  *this = std::move(rebuilt);
}

void CatalogList::append(CatalogList&& tail) {
  const Ref base = static_cast<Ref>(blocks_.size()) << 32;
  const std::size_t first = rows_.size();
  for (auto& block : tail.blocks_) blocks_.push_back(std::move(block));
  rows_.reserve(rows_.size() + tail.rows_.size());
  for (const Ref ref : tail.rows_) rows_.push_back(ref + base);
  for (const Section& section : tail.sections_)
    sections_.push_back({section.label + base, section.end + first});
  packed_ += tail.packed_;
  tail = CatalogList();
}

std::string_view CatalogList::label_of(std::size_t row) const {
  const auto found = std::upper_bound(sections_.begin(), sections_.end(), row,
                                      [](std::size_t r, const Section& s) { return r < s.end; });
  if (found == sections_.end()) return {};
  const char* in = at(found->label);
  return take_text(in);
}

const CatalogItem CatalogList::operator[](std::size_t index) const {
  const char* in = at(rows_[index]);
  std::uint16_t flags = 0;
  std::memcpy(&flags, in, sizeof flags);
  in += sizeof flags;

  CatalogItem item;
  item.section = label_of(index);
  item.kind = take_text(in);
  item.id = take_text(in);
  item.title = take_text(in);
  item.subtitle = take_text(in);
  item.page = take_text(in);
  item.in_app.plays = (flags & kPlays) != 0;
  item.in_app.text = take_text(in);
  if (flags & kBasis) item.in_app.basis = std::string(take_text(in));
  if (flags & kReason) item.in_app.reason = std::string(take_text(in));
  if (flags & kStream) item.stream_url = std::string(take_text(in));
  if (flags & kTextUrl) {
    item.text_url = std::string(take_text(in));
  } else if (flags & kGutenbergText) {
    item.text_url = gutenberg_fallback_text_url(item.id);
  }
  if (const unsigned detail = flags >> kDetailShift; detail != 0) {
    item.detail = static_cast<DetailKind>(detail - 1);
  }
  item.text_is_html = (flags & kTextIsHtml) != 0;
  return item;
}

bool operator==(const CatalogList& a, const CatalogList& b) {
  if (a.size() != b.size()) return false;
  for (std::size_t i = 0; i < a.size(); ++i) {
    if (a[i] != b[i]) return false;
  }
  return true;
}

}  // namespace omb_desktop::client
