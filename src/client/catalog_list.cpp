/*
 * Stores catalogue rows packed into one byte buffer, with section labels kept as runs over row
 * indices, and unpacks a row into a CatalogItem on each read. append writes a 16-bit header and
 * then the row's texts with packed::put_text; operator[] reads them back in the same order with
 * take_text, renders the subtitle from its parts and looks up the row's label. close_section
 * labels the rows added since the last run, so rows are appended before the label that covers them
 * is closed. Reads return fresh copies, so set rebuilds the whole list rather than editing in
 * place.
 */
#include "client/catalog_list.h"

#include "client/catalog_item.h"

#include <algorithm>
#include <cstring>
#include <utility>

namespace omb_desktop::client {

namespace {

// A packed item: two bytes of flags, then each text as packed::put_text writes it: the
// kind unless its code says it, id, title, the subtitle's parts (as many as its form has),
// page, rights note, then those optional texts that are present, in the order of their
// flags.
enum Flag : std::uint16_t {
  kPlays = 1u << 0,
  kBasis = 1u << 1,
  kReason = 1u << 2,
  kStream = 1u << 3,
  kTextUrl = 1u << 4,
  kGutenbergText = 1u << 5,
  kTextIsHtml = 1u << 6,
};
// Above the flags: the detail kind's code plus one (0 for none), the kind's code (0 when
// the kind is written out) and the subtitle's form.
constexpr int kDetailShift = 7;
// Bits 7-8 hold the detail code, so at most three detail kinds fit; bits 9-12 hold the kind code,
// e.g. "tv" is code 10, stored as 10 << 9 = 5120; bits 13-15 hold the form.
constexpr int kKindShift = 9;
constexpr int kFormShift = 13;

// Kinds kept as their code (the index here): the builders' own words, and the kinds the
// site gives most.
constexpr std::string_view kKinds[] = {
    {},       "",      "film",      "album",       "audiobook",
    "object", "art",   "book",      "radio-drama", "radio-drama-episode",
    "tv",     "radio", "scheduled",
};
// Four bits of kind code allow at most 16 entries.
static_assert(std::size(kKinds) <= 16);

// The search starts at 1 because 0 means the kind is written out; the empty kind therefore matches
// code 1.
unsigned kind_code(std::string_view kind) {
  for (unsigned code = 1; code < std::size(kKinds); ++code) {
    if (kind.size() == kKinds[code].size() && kind == kKinds[code]) return code;
  }
  return 0;
}

// The parts each form keeps.
constexpr std::size_t kFormParts[] = {1, 2, 3, 2, 1, 2};

// Separator between the parts of a subtitle: a middle dot with a blank on each side.
constexpr std::string_view kDot = " \u00B7 ";

using packed::kMaxLengthBytes;
using packed::put_text;
using packed::take_text;

std::optional<std::string_view> viewed(const std::optional<std::string>& text) {
  if (!text) return std::nullopt;
  return std::string_view(*text);
}

// Views into item for append, which copies them; the item's rendered subtitle goes in as one text,
// and the Gutenberg mark stays unset.
CatalogRow row_of(const CatalogItem& item) {
  CatalogRow row;
  row.kind = item.kind;
  row.id = item.id;
  row.title = item.title;
  row.subtitle = std::string_view(item.subtitle);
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

// Joins the parts by form, e.g. Art with "A", "M" and "1872" gives "A · M (1872)"; only ArtistYear
// drops its separator when its first part is blank.
std::string subtitle_text(const Subtitle& subtitle) {
  const auto& [a, b, c] = subtitle.parts;
  std::string text;
  switch (subtitle.form) {
    case SubtitleForm::Text:
      text.assign(a);
      break;
    case SubtitleForm::Dot:
      text.append(a).append(kDot).append(b);
      break;
    case SubtitleForm::Art:
      text.append(a).append(kDot).append(b).append(" (").append(c).append(")");
      break;
    case SubtitleForm::ArtistYear:
      if (!a.empty()) text.append(a).append(kDot);
      text.append(b);
      break;
    case SubtitleForm::Episodes:
      text.append(a).append(" episodes");
      break;
    case SubtitleForm::YearsEpisodes:
      text.append(a).append(kDot).append(b).append(" episodes");
      break;
  }
  return text;
}

// Each item's section is closed right after it, so neighbours with the same section join one run.
CatalogList::CatalogList(std::initializer_list<CatalogItem> items) {
  for (const auto& item : items) push_back(item);
}

// Yields a freshly unpacked copy, not a reference into the list.
CatalogItem CatalogList::Iterator::operator*() const {
  return (*list_)[index_];
}

void CatalogList::append(const CatalogRow& row) {
  // Stored plus one so that 0 can mean no detail.
  const unsigned detail = row.detail ? static_cast<unsigned>(*row.detail) + 1 : 0;
  const unsigned kind = kind_code(row.kind);
  const auto form = static_cast<unsigned>(row.subtitle.form);
  const std::size_t parts = kFormParts[form];
  auto flags = static_cast<std::uint16_t>((detail << kDetailShift) | (kind << kKindShift) |
                                          (form << kFormShift));
  if (row.in_app.plays) flags |= kPlays;
  if (row.gutenberg_text) flags |= kGutenbergText;
  if (row.text_is_html) flags |= kTextIsHtml;
  // Room for the longest lengths is reserved, and only what the record takes is kept: no
  // pass over the lengths beforehand.
  std::size_t most = sizeof flags + (5 + parts) * kMaxLengthBytes + row.id.size() +
                     row.title.size() + row.page.size() + row.in_app.text.size();
  // The 5 length prefixes cover kind, id, title, page and rights note; the kind's own bytes count
  // only when it is written out rather than coded.
  if (kind == 0) most += row.kind.size();
  for (std::size_t i = 0; i < parts; ++i) most += row.subtitle.parts[i].size();
  // Each present optional text sets its flag and adds its room; the writes below follow the flag
  // order in which operator[] reads.
  const auto optional_text = [&](const std::optional<std::string_view>& text, Flag flag) {
    if (!text) return;
    flags |= flag;
    most += kMaxLengthBytes + text->size();
  };
  optional_text(row.in_app.basis, kBasis);
  optional_text(row.in_app.reason, kReason);
  optional_text(row.stream_url, kStream);
  optional_text(row.text_url, kTextUrl);

  // The upper bound is reserved, the row written, and only the bytes actually used are committed.
  char* const start = records_.reserve(most);
  char* out = start;
  std::memcpy(out, &flags, sizeof flags);
  out += sizeof flags;
  if (kind == 0) out = put_text(out, row.kind);
  out = put_text(out, row.id);
  out = put_text(out, row.title);
  for (std::size_t i = 0; i < parts; ++i) out = put_text(out, row.subtitle.parts[i]);
  out = put_text(out, row.page);
  out = put_text(out, row.in_app.text);
  if (row.in_app.basis) out = put_text(out, *row.in_app.basis);
  if (row.in_app.reason) out = put_text(out, *row.in_app.reason);
  if (row.stream_url) out = put_text(out, *row.stream_url);
  if (row.text_url) out = put_text(out, *row.text_url);
  records_.commit(static_cast<std::size_t>(out - start));
}

void CatalogList::close_section(std::string_view section) {
  // Runs keep exclusive end indices; the new run starts where the last one ended.
  const std::size_t start = sections_.empty() ? 0 : sections_.back().end;
  if (size() == start) return;
  // A run of the same label as the run before is one run.
  if (!sections_.empty() && label_at(sections_.back().label) == section) {
    // e.g. three rows closed as "Films" give a run ending at 3; two more closed as "Films" again
    // move that end to 5.
    sections_.back().end = size();
    return;
  }
  const std::size_t at = labels_.size();
  // Room for the longest length prefix, then shrunk to what put_text wrote.
  labels_.resize(at + kMaxLengthBytes + section.size());
  labels_.resize(static_cast<std::size_t>(put_text(labels_.data() + at, section) - labels_.data()));
  sections_.push_back({at, size()});
}

void CatalogList::push_back(const CatalogItem& item) {
  append(row_of(item));
  close_section(item.section);
}

void CatalogList::set(std::size_t index, const CatalogItem& item) {
  CatalogList rebuilt;
  // Every row is unpacked and repacked; an index past the end leaves the items as they were.
  for (std::size_t i = 0; i < size(); ++i) rebuilt.push_back(i == index ? item : (*this)[i]);
  *this = std::move(rebuilt);
}

void CatalogList::append(CatalogList&& tail) {
  const std::size_t first = size();
  // Tail runs shift by the head's size, and the first merges with the head's last run when the
  // labels match and that run ends at the head's end; rows left unlabelled in the head fall into
  // the tail's first run.
  for (const Section& section : tail.sections_) {
    const std::size_t end = section.end + first;
    const std::string_view label = tail.label_at(section.label);
    if (!sections_.empty() && sections_.back().end == first &&
        label_at(sections_.back().label) == label) {
      sections_.back().end = end;
      continue;
    }
    const std::size_t at = labels_.size();
    labels_.resize(at + kMaxLengthBytes + label.size());
    labels_.resize(static_cast<std::size_t>(put_text(labels_.data() + at, label) - labels_.data()));
    sections_.push_back({at, end});
  }
  records_.append(std::move(tail.records_));
  // The tail is left empty.
  tail = CatalogList();
}

std::string_view CatalogList::label_at(std::size_t at) const {
  const char* in = labels_.data() + at;
  return take_text(in);
}

std::string_view CatalogList::label_of(std::size_t row) const {
  // Finds the first run whose end lies past row: with ends {3, 5}, row 3 is in the second run and
  // row 5 in none, which reads as an empty label.
  const auto found = std::upper_bound(sections_.begin(), sections_.end(), row,
                                      [](std::size_t r, const Section& s) { return r < s.end; });
  if (found == sections_.end()) return {};
  return label_at(found->label);
}

const CatalogItem CatalogList::operator[](std::size_t index) const {
  const char* in = records_[index].data();
  std::uint16_t flags = 0;
  std::memcpy(&flags, in, sizeof flags);
  in += sizeof flags;

  CatalogItem item;
  item.section = label_of(index);
  // Kind code 0 means the kind text follows in the record.
  const unsigned kind = (flags >> kKindShift) & 0xF;
  item.kind = kind == 0 ? take_text(in) : kKinds[kind];
  item.id = take_text(in);
  item.title = take_text(in);
  Subtitle subtitle;
  // The top three bits need no mask in a 16-bit value.
  subtitle.form = static_cast<SubtitleForm>(flags >> kFormShift);
  for (std::size_t i = 0; i < kFormParts[flags >> kFormShift]; ++i) {
    subtitle.parts[i] = take_text(in);
  }
  item.subtitle = subtitle_text(subtitle);
  item.page = take_text(in);
  item.in_app.plays = (flags & kPlays) != 0;
  item.in_app.text = take_text(in);
  if (flags & kBasis) item.in_app.basis = std::string(take_text(in));
  if (flags & kReason) item.in_app.reason = std::string(take_text(in));
  if (flags & kStream) item.stream_url = std::string(take_text(in));
  // An own text address wins over the Gutenberg mark, whose address is rebuilt from the id on
  // every read.
  if (flags & kTextUrl) {
    item.text_url = std::string(take_text(in));
  } else if (flags & kGutenbergText) {
    item.text_url = gutenberg_fallback_text_url(item.id);
  }
  // Two bits, stored as the kind plus one.
  if (const unsigned detail = (flags >> kDetailShift) & 0x3; detail != 0) {
    item.detail = static_cast<DetailKind>(detail - 1);
  }
  item.text_is_html = (flags & kTextIsHtml) != 0;
  return item;
}

// Compares unpacked items, so labels, rendered subtitles and derived text addresses all count.
bool operator==(const CatalogList& a, const CatalogList& b) {
  if (a.size() != b.size()) return false;
  for (std::size_t i = 0; i < a.size(); ++i) {
    if (a[i] != b[i]) return false;
  }
  return true;
}

}  // namespace omb_desktop::client
