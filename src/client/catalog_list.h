#pragma once
// The list of one section's items, held compactly: a section may hold a million items
// from one answer, so the items are packed records (packed_records.h) holding no more
// than the answer gave: fixed words of the builders are kept as codes, and a subtitle that
// a builder makes of several fields is kept as those fields and made when the item is
// read. A section label is kept once per run of items that share it. Reading an item gives
// a whole CatalogItem with its own texts.
#include "client/detail.h"
#include "client/packed_records.h"
#include "client/records.h"

#include <array>
#include <cstddef>
#include <cstdint>
#include <initializer_list>
#include <iterator>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace omb_desktop::client {

struct CatalogItem;  // catalog_item.h

// How an item's subtitle is made of the parts its record gives (" · " is a middle dot
// with a blank on each side).
enum class SubtitleForm : std::uint8_t {
  Text,           // the first part as it stands
  Dot,            // "{} · {}"
  Art,            // "{} · {} ({})"
  ArtistYear,     // "{} · {}", or the second part alone when the first is empty
  Episodes,       // "{} episodes"
  YearsEpisodes,  // "{} · {} episodes"
};

struct Subtitle {
  SubtitleForm form = SubtitleForm::Text;
  std::array<std::string_view, 3> parts{};

  Subtitle() = default;
  // A subtitle that is the text itself (implicit, as most are).
  Subtitle(std::string_view text) : parts{text} {}
  Subtitle(SubtitleForm f, std::string_view a, std::string_view b = {}, std::string_view c = {})
      : form(f), parts{a, b, c} {}
};

// The subtitle as the item shows it.
[[nodiscard]] std::string subtitle_text(const Subtitle& subtitle);

// One item's fields as the builders hand them over; the texts are only borrowed.
struct CatalogRow {
  std::string_view kind{};
  std::string_view id{};
  std::string_view title{};
  Subtitle subtitle{};
  std::string_view page{};
  BasicInApp<std::string_view> in_app{};
  std::optional<std::string_view> stream_url{};
  std::optional<std::string_view> text_url{};
  // Set when the item has no text address of its own but reads the default site's copy
  // of the Project Gutenberg book `id` (see gutenberg_fallback_text_url).
  bool gutenberg_text = false;
  std::optional<DetailKind> detail{};  // the detail request that looks the stream up
  bool text_is_html = false;
};

class CatalogList {
 public:
  class Iterator;

  CatalogList() = default;
  CatalogList(std::initializer_list<CatalogItem> items);

  [[nodiscard]] std::size_t size() const noexcept { return records_.size(); }
  [[nodiscard]] bool empty() const noexcept { return records_.empty(); }
  // The item at `index` (< size()), with its own copies of the texts. A copy, so it is
  // const: a change to it would change nothing in the list (use set).
  [[nodiscard]] const CatalogItem operator[](std::size_t index) const;
  [[nodiscard]] Iterator begin() const;
  [[nodiscard]] Iterator end() const;

  void push_back(const CatalogItem& item);
  // Replaces the item at `index` (< size()).
  void set(std::size_t index, const CatalogItem& item);

  // Building: rows are appended without a label; close_section gives every row appended
  // since the previous close the label `section`.
  void append(const CatalogRow& row);
  void close_section(std::string_view section);
  // Moves the rows of `tail` (all closed) after this list's rows.
  void append(CatalogList&& tail);

  friend bool operator==(const CatalogList& a, const CatalogList& b);

 private:
  struct Section {
    std::size_t label;  // where the label's length and bytes begin in labels_
    std::size_t end;    // one past its last row
  };

  [[nodiscard]] std::string_view label_of(std::size_t row) const;
  [[nodiscard]] std::string_view label_at(std::size_t at) const;

  PackedRecords records_;
  std::vector<Section> sections_;  // in row order
  std::string labels_;             // each label as its length and its bytes
};

class CatalogList::Iterator {
 public:
  using iterator_category = std::input_iterator_tag;
  using value_type = CatalogItem;
  using difference_type = std::ptrdiff_t;
  using reference = CatalogItem;
  using pointer = void;

  Iterator() = default;
  Iterator(const CatalogList* list, std::size_t index) : list_(list), index_(index) {}
  CatalogItem operator*() const;
  Iterator& operator++() {
    ++index_;
    return *this;
  }
  Iterator operator++(int) {
    Iterator before = *this;
    ++index_;
    return before;
  }
  friend bool operator==(const Iterator& a, const Iterator& b) { return a.index_ == b.index_; }

 private:
  const CatalogList* list_ = nullptr;
  std::size_t index_ = 0;
};

inline CatalogList::Iterator CatalogList::begin() const {
  return {this, 0};
}
inline CatalogList::Iterator CatalogList::end() const {
  return {this, records_.size()};
}

}  // namespace omb_desktop::client
