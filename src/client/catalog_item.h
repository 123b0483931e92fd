#pragma once
// One uniform list row for every kind of catalogue record, and the builders that flatten
// each section's answer into rows. Builders keep the record order, never sort, filter or
// fetch, and take the answer by value so that its texts can be moved into the rows.
#include "client/records.h"

#include <optional>
#include <string>
#include <string_view>
#include <vector>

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
  std::optional<std::string> detail_path;  // an /api/v1 detail path to look the stream up
  bool text_is_html = false;               // true only for Standard Ebooks books
  bool operator==(const CatalogItem&) const = default;
};

[[nodiscard]] CatalogItem from_card(std::string section, Card card);

[[nodiscard]] std::vector<CatalogItem> items_from_home(HomeResponse response);
[[nodiscard]] std::vector<CatalogItem> items_from_titles(TitlesResponse response);
[[nodiscard]] std::vector<CatalogItem> items_from_search(SearchResponse response);
[[nodiscard]] std::vector<CatalogItem> items_from_channels(ChannelsResponse response);
[[nodiscard]] std::vector<CatalogItem> items_from_books(BooksResponse response);
[[nodiscard]] std::vector<CatalogItem> items_from_audiobooks(AudiobooksResponse response);
[[nodiscard]] std::vector<CatalogItem> items_from_radio_drama(RadioDramaResponse response);
[[nodiscard]] std::vector<CatalogItem> items_from_music(MusicResponse response);
[[nodiscard]] std::vector<CatalogItem> items_from_art(ArtResponse response);
[[nodiscard]] std::vector<CatalogItem> items_from_objects(ObjectsResponse response);

// The text address of a Project Gutenberg book that names none: served by the default
// site, whatever base address the program is configured for.
[[nodiscard]] std::string gutenberg_fallback_text_url(std::uint64_t id);

}  // namespace omb_desktop::client
