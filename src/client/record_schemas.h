/*
 * Gives each catalogue record a json::Schema specialization whose `fields` tuple pairs a JSON key
 * with a member pointer, naming the same keys as the record's own table in records.h. The
 * templated specializations cover both the owning form and the string_view form of a list-entry
 * record. The full specializations cover only the one type they name. The file also defines
 * decode_in_place, which records.cpp and profile_list.cpp call. It chooses between reading the
 * caller's string where it stands and reading a padded copy, then reduces the decoder's error to
 * its message text.
 */
#pragma once
// The field tables of the catalogue records (records.h): which JSON key fills which
// member. Shared by the record decoder and the item decoder, so that both read an answer
// by the same rules. Only for the client's own .cpp files.
#include "client/records.h"
#include "json/decode.h"

#include <expected>
#include <string>
#include <tuple>
#include <type_traits>

namespace omb_desktop::json {

// One field table per record: the JSON key and the member it fills.
using namespace omb_desktop::client;

// Covers InApp and its string_view form: `plays` is a boolean, `basis` and `reason` are optional
// texts, and `text` is a plain text.
template <class Text>
struct Schema<BasicInApp<Text>> {
  using R = BasicInApp<Text>;
  // `R` names the instantiation, so each member pointer has the Text type of the form being read.
  static constexpr auto fields = std::tuple{field("plays", &R::plays), field("basis", &R::basis),
                                            field("reason", &R::reason), field("text", &R::text)};
};

// In a card, `seconds` is the only number, and `subtitle`, `image` and `seconds` are the only keys
// that may be null. `in_app` is read through the InApp table above.
template <class Text>
struct Schema<BasicCard<Text>> {
  using R = BasicCard<Text>;
  static constexpr auto fields = std::tuple{
      field("kind", &R::kind),         field("id", &R::id),        field("title", &R::title),
      field("subtitle", &R::subtitle), field("image", &R::image),  field("page", &R::page),
      field("seconds", &R::seconds),   field("in_app", &R::in_app)};
};

// A full specialization: Rail exists only with owned texts, and its `cards` array is read card by
// card with the Card table.
template <>
struct Schema<Rail> {
  static constexpr auto fields = std::tuple{field("id", &Rail::id), field("title", &Rail::title),
                                            field("cards", &Rail::cards)};
};

// The home answer is a profile text and an array of rails, each rail read with the Rail table.
template <>
struct Schema<HomeResponse> {
  static constexpr auto fields =
      std::tuple{field("profile", &HomeResponse::profile), field("rails", &HomeResponse::rails)};
};

// `returned` is taken as the site sends it. It is kept apart from the `titles` array and is not
// checked against that array's length.
template <>
struct Schema<TitlesResponse> {
  static constexpr auto fields = std::tuple{field("returned", &TitlesResponse::returned),
                                            field("titles", &TitlesResponse::titles)};
};

// The same three keys as a rail, with cards read through the Card table.
template <>
struct Schema<SearchSection> {
  static constexpr auto fields =
      std::tuple{field("id", &SearchSection::id), field("title", &SearchSection::title),
                 field("cards", &SearchSection::cards)};
};

// `note` is the only optional key of the search answer; each entry of `sections` is read with the
// SearchSection table.
template <>
struct Schema<SearchResponse> {
  static constexpr auto fields = std::tuple{field("query", &SearchResponse::query),
                                            field("sections", &SearchResponse::sections),
                                            field("note", &SearchResponse::note)};
};

// Of the eleven keys, kind, id, name and page are plain texts and in_app is an object. The other
// six are optional texts.
template <class Text>
struct Schema<BasicChannelItem<Text>> {
  using R = BasicChannelItem<Text>;
  static constexpr auto fields = std::tuple{field("kind", &R::kind),
                                            field("id", &R::id),
                                            field("name", &R::name),
                                            field("description", &R::description),
                                            field("broadcaster", &R::broadcaster),
                                            field("category", &R::category),
                                            field("now_playing", &R::now_playing),
                                            field("page", &R::page),
                                            field("external_url", &R::external_url),
                                            field("stream_url", &R::stream_url),
                                            field("in_app", &R::in_app)};
};

// A schedule slot has two plain texts, key and name; line, page and stream_url may be absent or
// null.
template <class Text>
struct Schema<BasicScheduleSlot<Text>> {
  using R = BasicScheduleSlot<Text>;
  static constexpr auto fields = std::tuple{field("key", &R::key),
                                            field("name", &R::name),
                                            field("line", &R::line),
                                            field("page", &R::page),
                                            field("stream_url", &R::stream_url),
                                            field("in_app", &R::in_app)};
};

// `now` and `next` are whole slots read with the slot table. Each is optional, so a channel with
// no current or next slot still decodes.
template <class Text>
struct Schema<BasicScheduleChannel<Text>> {
  using R = BasicScheduleChannel<Text>;
  static constexpr auto fields =
      std::tuple{field("kind", &R::kind),       field("id", &R::id),
                 field("name", &R::name),       field("description", &R::description),
                 field("medium", &R::medium),   field("page", &R::page),
                 field("now_url", &R::now_url), field("now", &R::now),
                 field("next", &R::next)};
};

// The two arrays hold different owning records, ChannelItem for `channels` and ScheduleChannel for
// `schedules`.
template <>
struct Schema<ChannelsResponse> {
  static constexpr auto fields = std::tuple{field("channels", &ChannelsResponse::channels),
                                            field("schedules", &ChannelsResponse::schedules)};
};

// A Gutenberg `id` is a number, unlike the text ids of cards and channels. `languages` is an array
// of texts.
template <class Text>
struct Schema<BasicGutenbergBook<Text>> {
  using R = BasicGutenbergBook<Text>;
  static constexpr auto fields = std::tuple{field("id", &R::id),
                                            field("title", &R::title),
                                            field("subtitle", &R::subtitle),
                                            field("author", &R::author),
                                            field("languages", &R::languages),
                                            field("url", &R::url),
                                            field("read_url", &R::read_url),
                                            field("text_url", &R::text_url),
                                            field("html_url", &R::html_url),
                                            field("cover_url", &R::cover_url),
                                            field("in_app", &R::in_app)};
};

// Standard Ebooks are keyed by a text `slug` rather than a numeric id, and only cover_url may be
// null.
template <class Text>
struct Schema<BasicStandardEbook<Text>> {
  using R = BasicStandardEbook<Text>;
  static constexpr auto fields =
      std::tuple{field("slug", &R::slug),         field("title", &R::title),
                 field("author", &R::author),     field("summary", &R::summary),
                 field("url", &R::url),           field("read_url", &R::read_url),
                 field("html_url", &R::html_url), field("cover_url", &R::cover_url),
                 field("in_app", &R::in_app)};
};

// One answer carries two lists of different record types, `books` and `standard_ebooks`, beside
// the query and a count.
template <>
struct Schema<BooksResponse> {
  static constexpr auto fields =
      std::tuple{field("query", &BooksResponse::query), field("returned", &BooksResponse::returned),
                 field("books", &BooksResponse::books),
                 field("standard_ebooks", &BooksResponse::standard_ebooks)};
};

// Besides the numeric id, duration_seconds and sections are optional numbers, and language and
// cover_url are optional texts.
template <class Text>
struct Schema<BasicAudiobookItem<Text>> {
  using R = BasicAudiobookItem<Text>;
  static constexpr auto fields = std::tuple{field("id", &R::id),
                                            field("title", &R::title),
                                            field("author", &R::author),
                                            field("language", &R::language),
                                            field("duration_seconds", &R::duration_seconds),
                                            field("sections", &R::sections),
                                            field("url", &R::url),
                                            field("cover_url", &R::cover_url),
                                            field("in_app", &R::in_app)};
};

// The audiobook list answer: the query, a reported count, and an array read with the item table
// above.
template <>
struct Schema<AudiobooksResponse> {
  static constexpr auto fields = std::tuple{field("query", &AudiobooksResponse::query),
                                            field("returned", &AudiobooksResponse::returned),
                                            field("audiobooks", &AudiobooksResponse::audiobooks)};
};

// A full specialization on the std::string alias: all four keys of a chapter are optional texts.
// The string_view form of the chapter record gets no table here.
template <>
struct Schema<AudiobookChapter> {
  static constexpr auto fields = std::tuple{
      field("title", &AudiobookChapter::title), field("url", &AudiobookChapter::url),
      field("listen_url", &AudiobookChapter::listen_url), field("mp3", &AudiobookChapter::mp3)};
};

// The detail answer owns its texts; `chapters` uses the chapter table above and `description` is
// its only optional text.
template <>
struct Schema<AudiobookDetail> {
  static constexpr auto fields = std::tuple{field("id", &AudiobookDetail::id),
                                            field("title", &AudiobookDetail::title),
                                            field("author", &AudiobookDetail::author),
                                            field("description", &AudiobookDetail::description),
                                            field("url", &AudiobookDetail::url),
                                            field("chapters", &AudiobookDetail::chapters),
                                            field("in_app", &AudiobookDetail::in_app)};
};

// `episodes` is a plain number that stays zero when absent, and `genres` is an array of texts.
template <class Text>
struct Schema<BasicRadioDramaSeries<Text>> {
  using R = BasicRadioDramaSeries<Text>;
  static constexpr auto fields = std::tuple{field("id", &R::id),
                                            field("name", &R::name),
                                            field("years", &R::years),
                                            field("genres", &R::genres),
                                            field("collection", &R::collection),
                                            field("language", &R::language),
                                            field("episodes", &R::episodes),
                                            field("url", &R::url),
                                            field("in_app", &R::in_app)};
};

// The episode's own `id` is optional, unlike the series id. `title`, `url` and `in_app` are its
// only required keys.
template <class Text>
struct Schema<BasicRadioDramaEpisode<Text>> {
  using R = BasicRadioDramaEpisode<Text>;
  static constexpr auto fields =
      std::tuple{field("id", &R::id),        field("title", &R::title), field("series", &R::series),
                 field("aired", &R::aired),  field("audio", &R::audio), field("url", &R::url),
                 field("in_app", &R::in_app)};
};

// The answer holds two arrays of different record types, series and episodes.
template <>
struct Schema<RadioDramaResponse> {
  static constexpr auto fields = std::tuple{field("query", &RadioDramaResponse::query),
                                            field("returned", &RadioDramaResponse::returned),
                                            field("series", &RadioDramaResponse::series),
                                            field("episodes", &RadioDramaResponse::episodes)};
};

// `year` is an optional number; licence_url and artwork are optional texts.
template <class Text>
struct Schema<BasicMusicRelease<Text>> {
  using R = BasicMusicRelease<Text>;
  static constexpr auto fields = std::tuple{field("id", &R::id),
                                            field("title", &R::title),
                                            field("artist", &R::artist),
                                            field("year", &R::year),
                                            field("licence_url", &R::licence_url),
                                            field("url", &R::url),
                                            field("artwork", &R::artwork),
                                            field("in_app", &R::in_app)};
};

// The music answer has a single key, the array of releases.
template <>
struct Schema<MusicResponse> {
  static constexpr auto fields = std::tuple{field("releases", &MusicResponse::releases)};
};

// Like chapters, tracks get a table only for the owning alias MusicTrack; of the track's texts,
// only `title` is required.
template <>
struct Schema<MusicTrack> {
  static constexpr auto fields =
      std::tuple{field("title", &MusicTrack::title), field("url", &MusicTrack::url),
                 field("stream_url", &MusicTrack::stream_url), field("audio", &MusicTrack::audio),
                 field("in_app", &MusicTrack::in_app)};
};

// An album detail nests its tracks and has its own in_app block besides the one each track
// carries.
template <>
struct Schema<AlbumDetail> {
  static constexpr auto fields =
      std::tuple{field("id", &AlbumDetail::id),         field("title", &AlbumDetail::title),
                 field("artist", &AlbumDetail::artist), field("url", &AlbumDetail::url),
                 field("tracks", &AlbumDetail::tracks), field("in_app", &AlbumDetail::in_app)};
};

// Thirteen keys, all plain texts except in_app, and none optional.
template <class Text>
struct Schema<BasicArtWork<Text>> {
  using R = BasicArtWork<Text>;
  static constexpr auto fields = std::tuple{field("id", &R::id),
                                            field("museum", &R::museum),
                                            field("title", &R::title),
                                            field("artist", &R::artist),
                                            field("date", &R::date),
                                            field("medium", &R::medium),
                                            field("movement", &R::movement),
                                            field("url", &R::url),
                                            field("rights", &R::rights),
                                            field("rights_url", &R::rights_url),
                                            field("image", &R::image),
                                            field("large", &R::large),
                                            field("in_app", &R::in_app)};
};

// Paging numbers, total, page and per_page, beside the array of works.
template <>
struct Schema<ArtResponse> {
  static constexpr auto fields =
      std::tuple{field("total", &ArtResponse::total), field("page", &ArtResponse::page),
                 field("per_page", &ArtResponse::per_page), field("works", &ArtResponse::works)};
};

// The licence of a 3D object: three plain texts.
template <class Text>
struct Schema<BasicObjectLicence<Text>> {
  using R = BasicObjectLicence<Text>;
  static constexpr auto fields =
      std::tuple{field("code", &R::code), field("name", &R::name), field("url", &R::url)};
};

// A file is a URL with an optional byte count.
template <class Text>
struct Schema<BasicObjectFile<Text>> {
  using R = BasicObjectFile<Text>;
  static constexpr auto fields = std::tuple{field("url", &R::url), field("bytes", &R::bytes)};
};

// ObjectSize has no Text parameter, so it gets a single full table of three numbers.
template <>
struct Schema<ObjectSize> {
  static constexpr auto fields =
      std::tuple{field("width", &ObjectSize::width), field("height", &ObjectSize::height),
                 field("depth", &ObjectSize::depth)};
};

// A 3D object nests `licence` and `glb` as required objects, while `usdz` and `size_m` are
// optional objects.
template <class Text>
struct Schema<BasicObjectItem<Text>> {
  using R = BasicObjectItem<Text>;
  static constexpr auto fields = std::tuple{field("id", &R::id),
                                            field("title", &R::title),
                                            field("holder", &R::holder),
                                            field("credit", &R::credit),
                                            field("licence", &R::licence),
                                            field("source_url", &R::source_url),
                                            field("url", &R::url),
                                            field("poster", &R::poster),
                                            field("glb", &R::glb),
                                            field("usdz", &R::usdz),
                                            field("size_m", &R::size_m),
                                            field("placeable", &R::placeable),
                                            field("not_placeable", &R::not_placeable),
                                            field("in_app", &R::in_app)};
};

// The same paging keys as the art answer, over an array of objects.
template <>
struct Schema<ObjectsResponse> {
  static constexpr auto fields = std::tuple{
      field("total", &ObjectsResponse::total), field("page", &ObjectsResponse::page),
      field("per_page", &ObjectsResponse::per_page), field("objects", &ObjectsResponse::objects)};
};

// `hls` is a text and `hdr` a boolean.
template <>
struct Schema<TitlePlay> {
  static constexpr auto fields =
      std::tuple{field("hls", &TitlePlay::hls), field("hdr", &TitlePlay::hdr)};
};

// The largest full table. `year` and `seconds` are numbers, `genres` an array of texts, and
// `unavailable` and `play` are optional.
template <>
struct Schema<TitleDetail> {
  static constexpr auto fields = std::tuple{field("kind", &TitleDetail::kind),
                                            field("id", &TitleDetail::id),
                                            field("title", &TitleDetail::title),
                                            field("content_type", &TitleDetail::content_type),
                                            field("synopsis", &TitleDetail::synopsis),
                                            field("year", &TitleDetail::year),
                                            field("seconds", &TitleDetail::seconds),
                                            field("rating", &TitleDetail::rating),
                                            field("genres", &TitleDetail::genres),
                                            field("page", &TitleDetail::page),
                                            field("shown_here", &TitleDetail::shown_here),
                                            field("unavailable", &TitleDetail::unavailable),
                                            field("play", &TitleDetail::play),
                                            field("in_app", &TitleDetail::in_app)};
};

// All eight keys of a profile. The profile list keeps only id, name and tier_label from them.
template <>
struct Schema<Profile> {
  static constexpr auto fields = std::tuple{field("id", &Profile::id),
                                            field("name", &Profile::name),
                                            field("avatar", &Profile::avatar),
                                            field("tier", &Profile::tier),
                                            field("tier_label", &Profile::tier_label),
                                            field("simplified", &Profile::simplified),
                                            field("search", &Profile::search),
                                            field("needs_pin", &Profile::needs_pin)};
};

// The same three keys that the Profiles shape in profile_list.cpp reads.
template <>
struct Schema<ProfilesResponse> {
  static constexpr auto fields =
      std::tuple{field("profiles", &ProfilesResponse::profiles),
                 field("without_profile", &ProfilesResponse::without_profile),
                 field("pin_note", &ProfilesResponse::pin_note)};
};

}  // namespace omb_desktop::json

namespace omb_desktop::client {

// Ties the two sizes together: a string with kDecodeSlack spare bytes of capacity always passes
// the padding test in decode_in_place.
static_assert(kDecodeSlack >= simdjson::SIMDJSON_PADDING);

// Runs `decode` over `text` where it stands when the string has the spare room after its
// contents that the JSON reader needs (kDecodeSlack, as the transport leaves after a
// body), else over a padded copy. The decoder's error becomes its message.
template <class Decode>
auto decode_in_place(const std::string& text, Decode decode)
    -> std::expected<typename decltype(decode(simdjson::padded_string_view()))::value_type,
                     std::string> {
  // The immediately invoked lambda keeps the padded copy inside the branch that needs it. Both
  // branches return the decoder's result type, so `decoded` has a single type.
  auto decoded = [&] {
    // Capacity is never below size, so the subtraction cannot wrap. A string whose capacity equals
    // its size has no spare room and takes the copy.
    if (text.capacity() - text.size() >= simdjson::SIMDJSON_PADDING) {
      // Uses the spare capacity after the contents as the reader's padding, so nothing is copied.
      return decode(simdjson::padded_string_view(text));
    }
    // The copy lives only until the lambda returns. A decoder must not keep views into it past the
    // call; profile_list.cpp packs each profile during the call for this reason.
    const simdjson::padded_string padded(text);
    return decode(simdjson::padded_string_view(padded));
  }();
  // Only the error's text is passed on; the rest of the error value is dropped.
  if (!decoded) return std::unexpected(std::move(decoded.error().text));
  // Decoders that fill an object of the caller's return an expected of void, which has no value to
  // move out.
  if constexpr (std::is_void_v<typename decltype(decoded)::value_type>) {
    return {};
  } else {
    // Moves the decoded record out rather than copying its strings and vectors.
    return std::move(*decoded);
  }
}

}  // namespace omb_desktop::client
