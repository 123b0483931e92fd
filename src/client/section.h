#pragma once
// The ten catalogue sections, one row each: everything the program knows about a section
// is in its row, from the name in the tab bar to the function that turns the answer into
// list items. To add a section, add its case and its row here.
#include "client/catalog_item.h"
#include "client/records.h"

#include <array>
#include <cstddef>
#include <cstdint>
#include <expected>
#include <iterator>
#include <string>
#include <string_view>

namespace omb_desktop::client {

// In the order of the tab bar; the numeric code is the row's index in kSections.
enum class Section : std::uint8_t {
  Home,
  Films,
  Channels,
  Books,
  Audiobooks,
  RadioDrama,
  Music,
  Art,
  Objects,
  Search,
};

// What a section does with the search text.
enum class SectionQuery : std::uint8_t {
  None,      // it takes none: the request never carries one
  Optional,  // sent as the "q" pair when it is not blank
  Required,  // as Optional, and without a query the section is not asked at all
};

// The section's list from the JSON text of its answer (see items_from_json).
using ItemsFromJson = std::expected<CatalogList, std::string> (*)(const std::string& text);

struct SectionRow {
  Section section;
  std::string_view label;     // the name in the tab bar
  std::string_view endpoint;  // the API path the section loads from
  SectionQuery query;
  ItemsFromJson items;  // the answer's shape and the builders of its items
};

inline constexpr SectionRow kSections[] = {
    {Section::Home, "Home", "/api/v1/home", SectionQuery::None, &items_from_json<HomeResponse>},
    {Section::Films, "Films", "/api/v1/titles", SectionQuery::Optional,
     &items_from_json<TitlesResponse>},
    {Section::Channels, "Channels", "/api/v1/channels", SectionQuery::None,
     &items_from_json<ChannelsResponse>},
    {Section::Books, "Books", "/api/v1/books", SectionQuery::Optional,
     &items_from_json<BooksResponse>},
    {Section::Audiobooks, "Audiobooks", "/api/v1/audiobooks", SectionQuery::Optional,
     &items_from_json<AudiobooksResponse>},
    {Section::RadioDrama, "Radio Drama", "/api/v1/radio-drama", SectionQuery::Optional,
     &items_from_json<RadioDramaResponse>},
    {Section::Music, "Music", "/api/v1/music", SectionQuery::Optional,
     &items_from_json<MusicResponse>},
    {Section::Art, "Art", "/api/v1/art", SectionQuery::Optional, &items_from_json<ArtResponse>},
    {Section::Objects, "Objects", "/api/v1/objects", SectionQuery::Optional,
     &items_from_json<ObjectsResponse>},
    {Section::Search, "Search", "/api/v1/search", SectionQuery::Required,
     &items_from_json<SearchResponse>},
};

inline constexpr std::size_t kSectionCount = std::size(kSections);

// The sections in tab-bar order.
inline constexpr std::array<Section, kSectionCount> kAllSections = [] {
  std::array<Section, kSectionCount> all{};
  for (std::size_t i = 0; i < kSectionCount; ++i) all[i] = kSections[i].section;
  return all;
}();

static_assert(
    [] {
      for (std::size_t i = 0; i < kSectionCount; ++i) {
        if (static_cast<std::size_t>(kSections[i].section) != i) return false;
      }
      return true;
    }(),
    "each section's row stands at its code");

[[nodiscard]] constexpr const SectionRow& row(Section section) noexcept {
  return kSections[static_cast<std::size_t>(section)];
}
// The name in the tab bar ("Radio Drama").
[[nodiscard]] constexpr std::string_view label(Section section) noexcept {
  return row(section).label;
}
// The API path the section loads from ("/api/v1/radio-drama").
[[nodiscard]] constexpr std::string_view endpoint(Section section) noexcept {
  return row(section).endpoint;
}
// The following section; the last wraps round to the first.
[[nodiscard]] constexpr Section next(Section section) noexcept {
  return kAllSections[(static_cast<std::size_t>(section) + 1) % kSectionCount];
}
// The preceding section; the first wraps round to the last.
[[nodiscard]] constexpr Section prev(Section section) noexcept {
  return kAllSections[(static_cast<std::size_t>(section) + kSectionCount - 1) % kSectionCount];
}

}  // namespace omb_desktop::client
