// Fuzzes the catalogue: the first byte chooses an answer record, the rest is its JSON.
// Reading the text in place and reading a copy must agree; a section's answer is then
// turned into rows (from the records and straight from the text, alike), and each row's
// opening decision may only read or play an item whose rights say it plays, from an
// address that passes the safety test. A detail or profile answer read straight from the
// text gives what its record gives, or fails alike.
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <variant>

#include "client/activation.h"
#include "client/catalog_item.h"
#include "client/detail.h"
#include "client/profile_list.h"
#include "client/records.h"
#include "fuzz_support.h"

namespace {

namespace client = omb_desktop::client;
using omb_desktop::fuzz::check;

constexpr std::string_view kBases[] = {"https://ombrevale.org", "http://127.0.0.1:8080"};

template <class Record>
std::expected<Record, std::string> decode_both_ways(const std::string& text) {
  auto copied = client::decode_record<Record>(text);
  std::string spacious;
  spacious.reserve(text.size() + client::kDecodeSlack);
  spacious = text;
  auto in_place = client::decode_record<Record>(spacious);
  check(copied.has_value() == in_place.has_value(), "reading in place and reading a copy disagree",
        text);
  if (copied) {
    check(*copied == *in_place, "reading in place gives another record", text);
  } else {
    check(copied.error() == in_place.error(), "reading in place fails otherwise", copied.error(),
          in_place.error());
    check(!copied.error().empty(), "a decode failure without a message", text);
  }
  return copied;
}

void check_opening(const client::CatalogItem& item, std::string_view base) {
  const client::Activation opening = client::resolve_activation(item, base);
  if (const auto* read = std::get_if<client::ReadText>(&opening)) {
    check(item.in_app.plays && client::is_safe_media_url(read->url, base),
          "a text read without leave", read->url);
  } else if (const auto* play = std::get_if<client::PlayStream>(&opening)) {
    check(item.in_app.plays && client::is_safe_media_url(play->url, base),
          "a stream played without leave", play->url);
  } else {
    check(!std::get<client::OpenInBrowser>(opening).note.empty(), "a page opened without a note",
          item.page);
  }
}

// A section's answer: the rows read straight from the text are the rows built from the
// records, or both fail alike.
template <class Response>
void section(const std::string& text, std::string_view base,
             client::CatalogList (*build)(const Response&)) {
  auto response = decode_both_ways<Response>(text);
  auto direct = client::items_from_json<Response>(text);
  check(response.has_value() == direct.has_value(), "rows straight from the text disagree", text);
  if (!response) {
    check(response.error() == direct.error(), "rows straight from the text fail otherwise",
          response.error(), direct.error());
    return;
  }
  const client::CatalogList built = build(*response);
  check(built == *direct, "rows straight from the text differ", text);
  for (const auto& item : built) check_opening(item, base);
}

// An answer read straight from the text with `direct` gives what `from_record` makes of its
// record, or both fail alike.
template <class Record, class Direct, class FromRecord>
void straight_from_the_text(const std::string& text, Direct direct, FromRecord from_record) {
  auto record = decode_both_ways<Record>(text);
  auto read = direct(text);
  check(record.has_value() == read.has_value(), "straight from the text disagrees", text);
  if (!record) {
    check(record.error() == read.error(), "straight from the text fails otherwise", record.error(),
          read.error());
    return;
  }
  check(from_record(*record) == *read, "straight from the text differs", text);
}

template <class Record>
void detail(const std::string& text) {
  straight_from_the_text<Record>(text, client::detail_from_json<Record>,
                                 [](const Record& r) { return client::detail_of(r); });
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  if (size == 0) return 0;
  const std::string text(reinterpret_cast<const char*>(data) + 1, size - 1);
  const std::string_view base = kBases[data[0] / 16 % 2];
  switch (data[0] % 16) {
    case 0:
      return section(text, base, client::items_from_home), 0;
    case 1:
      return section(text, base, client::items_from_titles), 0;
    case 2:
      return section(text, base, client::items_from_search), 0;
    case 3:
      return section(text, base, client::items_from_channels), 0;
    case 4:
      return section(text, base, client::items_from_books), 0;
    case 5:
      return section(text, base, client::items_from_audiobooks), 0;
    case 6:
      return section(text, base, client::items_from_radio_drama), 0;
    case 7:
      return section(text, base, client::items_from_music), 0;
    case 8:
      return section(text, base, client::items_from_art), 0;
    case 9:
      return section(text, base, client::items_from_objects), 0;
    case 10:
      return detail<client::TitleDetail>(text), 0;
    case 11:
      return detail<client::AudiobookDetail>(text), 0;
    case 12:
      return detail<client::AlbumDetail>(text), 0;
    case 13:
      return straight_from_the_text<client::ProfilesResponse>(text, client::profiles_from_json,
                                                              client::profiles_of),
             0;
    default:
      return (void)decode_both_ways<client::Card>(text), 0;
  }
}
