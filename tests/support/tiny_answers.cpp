/*
 * Holds the table of answer shapes made of many tiny items and builds answers of a chosen size
 * from them. Each entry pairs a JSON head, item and tail with a reader. section<S> parses the list
 * through the client's row for that section and counts the items kept, detail<R> parses a detail
 * and resolves its activation without giving a count, and profiles counts the profile list.
 * make_tiny_answer repeats the item until the size is reached, numbering the items where the item
 * holds a '#'.
 */
#include "support/tiny_answers.h"

#include "client/activation.h"
#include "client/detail.h"
#include "client/profile_list.h"
#include "client/records.h"
#include "client/section.h"

#include <fmt/format.h>

#include <iterator>
#include <utility>

namespace omb_desktop::testing {

namespace {

using Read = std::expected<std::optional<std::size_t>, std::string>;

template <client::Section kSection>
Read section(const std::string& text) {
  // The count is what the caller compares with the number of items written.
  auto items = client::row(kSection).items(text);
  if (!items) return std::unexpected(std::move(items.error()));
  return items->size();
}

template <class Record>
Read detail(const std::string& text) {
  auto detail = client::detail_from_json<Record>(text);
  if (!detail) return std::unexpected(std::move(detail.error()));
  // Resolving the activation is part of the reading that gets measured; the base address only
  // feeds it, and the result is dropped.
  const client::Activation opened = client::resolve_activation(*detail, "https://example.org");
  static_cast<void>(opened);
  return std::nullopt;
}

Read profiles(const std::string& text) {
  auto list = client::profiles_from_json(text);
  if (!list) return std::unexpected(std::move(list.error()));
  return list->size();
}

using client::Section;

// Example: "music #" repeats {"year":#}, giving years 0, 1, 2 and so on as numbers, while a quoted
// "#" gives string ids "0", "1".
const TinyAnswer kAnswers[] = {
    // Empty items, the least text an item can take.
    {"home cards {}", R"({"rails":[{"cards":[)", "{}", "]}]}", &section<Section::Home>},
    {"home rails {}", R"({"rails":[)", R"({"cards":[{}]})", "]}", &section<Section::Home>},
    {"titles {}", R"({"titles":[)", "{}", "]}", &section<Section::Films>},
    {"channels {}", R"({"channels":[)", "{}", "]}", &section<Section::Channels>},
    {"schedules {}", R"({"schedules":[)", "{}", "]}", &section<Section::Channels>},
    {"books {}", R"({"books":[)", "{}", "]}", &section<Section::Books>},
    {"standard ebooks {}", R"({"standard_ebooks":[)", "{}", "]}", &section<Section::Books>},
    {"audiobooks {}", R"({"audiobooks":[)", "{}", "]}", &section<Section::Audiobooks>},
    {"radio-drama series {}", R"({"series":[)", "{}", "]}", &section<Section::RadioDrama>},
    {"radio-drama episodes {}", R"({"episodes":[)", "{}", "]}", &section<Section::RadioDrama>},
    {"music {}", R"({"releases":[)", "{}", "]}", &section<Section::Music>},
    {"art {}", R"({"works":[)", "{}", "]}", &section<Section::Art>},
    {"objects {}", R"({"objects":[)", "{}", "]}", &section<Section::Objects>},
    {"search cards {}", R"({"sections":[{"cards":[)", "{}", "]}]}", &section<Section::Search>},
    {"search sections {}", R"({"sections":[)", R"({"cards":[{}]})", "]}",
     &section<Section::Search>},
    // Tiny items that differ from one another.
    {"home rails #", R"({"rails":[)", R"({"title":"#","cards":[{}]})", "]}",
     &section<Section::Home>},
    {"titles #", R"({"titles":[)", R"({"id":"#"})", "]}", &section<Section::Films>},
    {"channels #", R"({"channels":[)", R"({"id":"#"})", "]}", &section<Section::Channels>},
    {"books #", R"({"books":[)", R"({"id":#,"languages":["","",""]})", "]}",
     &section<Section::Books>},
    {"audiobooks #", R"({"audiobooks":[)", R"({"id":#})", "]}", &section<Section::Audiobooks>},
    {"radio-drama series #", R"({"series":[)", R"({"years":"","episodes":#})", "]}",
     &section<Section::RadioDrama>},
    {"radio-drama episodes #", R"({"episodes":[)", R"({"title":"#"})", "]}",
     &section<Section::RadioDrama>},
    {"music #", R"({"releases":[)", R"({"year":#})", "]}", &section<Section::Music>},
    {"art #", R"({"works":[)", R"({"id":"#"})", "]}", &section<Section::Art>},
    {"objects #", R"({"objects":[)", R"({"id":"#"})", "]}", &section<Section::Objects>},
    // Details and profiles.
    {"album tracks {}", R"({"tracks":[)", "{}", "]}", &detail<client::AlbumDetail>},
    {"audiobook chapters {}", R"({"chapters":[)", "{}", "]}", &detail<client::AudiobookDetail>},
    {"title genres \"\"", R"({"genres":[)", R"("")", "]}", &detail<client::TitleDetail>},
    {"profiles {}", R"({"profiles":[)", "{}", "]}", &profiles},
    {"profiles #", R"({"profiles":[)", R"({"id":"#"})", "]}", &profiles},
};

}  // namespace

std::span<const TinyAnswer> tiny_answers() {
  return kAnswers;
}

std::string make_tiny_answer(const TinyAnswer& shape, std::size_t bytes, std::size_t& items) {
  const std::size_t mark = shape.item.find('#');
  std::string out;
  // The answer may overrun `bytes` by one item, its comma and its number, and then the tail;
  // kDecodeSlack leaves the room after the answer that in-place reading needs.
  out.reserve(bytes + shape.item.size() + 32 + shape.tail.size() + client::kDecodeSlack);
  out += shape.head;
  items = 0;
  // Example: head {"titles":[ (11 bytes), item {}, tail ]} and bytes 20: the size grows 11, 13,
  // 16, 19, then 19+2 is not below 20, so the tail brings it to 21 with items 3. If head and tail
  // alone reach `bytes`, the list stays empty.
  while (out.size() + shape.tail.size() < bytes) {
    if (items > 0) out += ',';
    if (mark == std::string_view::npos) {
      out += shape.item;
    } else {
      out += shape.item.substr(0, mark);
      // Items are numbered from 0, so no two items are alike.
      fmt::format_to(std::back_inserter(out), "{}", items);
      out += shape.item.substr(mark + 1);
    }
    ++items;
  }
  out += shape.tail;
  return out;
}

}  // namespace omb_desktop::testing
