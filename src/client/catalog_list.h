#pragma once
// The list of one section's items, held compactly: a section may hold a million items
// from one answer, so the items' texts are packed one after another in a few large blocks
// and each item is a reference to its packed record; a section label is kept once per run
// of items that share it. Reading an item gives a whole CatalogItem with its own texts.
#include "client/detail.h"
#include "client/records.h"

#include <cstddef>
#include <cstdint>
#include <initializer_list>
#include <iterator>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace omb_desktop::client {

struct CatalogItem;  // catalog_item.h

// One item's fields as the builders hand them over; the texts are only borrowed.
struct CatalogRow {
  std::string_view kind{};
  std::string_view id{};
  std::string_view title{};
  std::string_view subtitle{};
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

  [[nodiscard]] std::size_t size() const noexcept { return rows_.size(); }
  [[nodiscard]] bool empty() const noexcept { return rows_.empty(); }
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
  // A packed record: the block's index in the high half, the offset within it below.
  using Ref = std::uint64_t;
  struct Section {
    Ref label;
    std::size_t end;  // one past its last row
  };

  struct Block;
  // The last block, with at least `bytes` unused; commit then takes the bytes written.
  Block& room_for(std::size_t bytes);
  Block& new_block(std::size_t bytes);
  Ref commit(Block& block, std::size_t bytes);
  Ref pack(const CatalogRow& row);
  [[nodiscard]] const char* at(Ref ref) const noexcept;
  [[nodiscard]] std::string_view label_of(std::size_t row) const;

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

  std::vector<Block> blocks_;
  std::vector<Ref> rows_;
  std::vector<Section> sections_;  // in row order
  std::size_t packed_ = 0;         // bytes packed so far, sizes the next block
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
  return {this, rows_.size()};
}

}  // namespace omb_desktop::client
