#pragma once
// One uniform list row for every kind of catalogue record, and the builders that flatten
// each section's answer into a list of rows. Builders keep the record order, never sort,
// filter or fetch.
#include "client/catalog_list.h"
#include "client/records.h"

#include <cstdint>
#include <expected>
#include <optional>
#include <string>
#include <string_view>

namespace omb_desktop::client {

struct CatalogItem {
  std::string section;  // rail or search-section title, else the builder's fixed label
  std::string kind;
  std::string id;  // numeric identifiers in decimal
  std::string title;
  std::string subtitle;
  std::string page;  // the item's page on the site
  InApp in_app;
  std::optional<std::string> stream_url;
  std::optional<std::string> text_url;
  std::optional<DetailKind> detail;  // the detail request that looks the stream up
  bool text_is_html = false;         // true only for Standard Ebooks books
  bool operator==(const CatalogItem&) const = default;
};

[[nodiscard]] CatalogItem from_card(std::string section, Card card);

[[nodiscard]] CatalogList items_from_home(const HomeResponse& response);
[[nodiscard]] CatalogList items_from_titles(const TitlesResponse& response);
[[nodiscard]] CatalogList items_from_search(const SearchResponse& response);
[[nodiscard]] CatalogList items_from_channels(const ChannelsResponse& response);
[[nodiscard]] CatalogList items_from_books(const BooksResponse& response);
[[nodiscard]] CatalogList items_from_audiobooks(const AudiobooksResponse& response);
[[nodiscard]] CatalogList items_from_radio_drama(const RadioDramaResponse& response);
[[nodiscard]] CatalogList items_from_music(const MusicResponse& response);
[[nodiscard]] CatalogList items_from_art(const ArtResponse& response);
[[nodiscard]] CatalogList items_from_objects(const ObjectsResponse& response);

// The same list straight from the JSON text of a `Response` answer (one of the ten
// above), without building the records: the result, or the error, is the one that
// decode_record<Response> followed by its builder gives. Each record is read, turned into
// its item and forgotten, so the memory held is the packed items, not a record tree. Reads
// `text` in place when it has kDecodeSlack bytes of spare capacity.
template <class Response>
[[nodiscard]] std::expected<CatalogList, std::string> items_from_json(const std::string& text);

// The text address of a Project Gutenberg book that names none, by the book's identifier
// in decimal: served by the default site, whatever base address the program is
// configured for.
[[nodiscard]] std::string gutenberg_fallback_text_url(std::string_view id);

}  // namespace omb_desktop::client
