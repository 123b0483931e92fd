/*
 * Declares the records that the catalogue answers decode into, and the routing from a record type
 * to its decoder. Each record carries a static `fields` tuple of key and member pointer and a
 * defaulted ==, so records compare field by field. AllRecords fixes an order of 36 decodable
 * types, and detail::index_of turns a type into its place in that order. ListedRecord admits only
 * the listed places. decode_record passes the place and a void pointer to detail::decode_listed,
 * whose decoder table is built from the same list in the same order.
 */
#pragma once
// The records the site's /api/v1 catalogue answers are decoded into. Plain data, each
// with its field table: every field may be absent from the answer and then keeps its
// empty value; the field names are the JSON keys. How the JSON is read (strictly) lives
// in records.cpp, behind decode_record.
//
// The records of list entries are templates over their text type: `Card` etc. own their
// texts (std::string); the readers that keep only what is used read the same records
// with std::string_view texts that view the answer while it is read (catalog_item.cpp,
// detail.cpp, profile_list.cpp).
//
// A new record: its struct with its `fields` table here, and its name in AllRecords.
#include "json/describe.h"
#include "json/schema.h"

#include <cstddef>
#include <cstdint>
#include <expected>
#include <iosfwd>
#include <optional>
#include <string>
#include <string_view>
#include <tuple>
#include <type_traits>
#include <utility>
#include <vector>

namespace omb_desktop::client {

// The content-rights block of an item: whether it may be played or read in the program.
template <class Text>
struct BasicInApp {
  // Defaults to false, so an answer without the key reads as not playable in the program.
  bool plays = false;
  // Optional, so both an absent key and a null leave it empty, which differs from a present empty
  // text.
  std::optional<Text> basis;
  std::optional<Text> reason;
  Text text;  // note shown when the item opens in the browser
  // The key strings, not the member names, decide what is read.
  static constexpr auto fields = std::tuple{
      json::field("plays", &BasicInApp::plays), json::field("basis", &BasicInApp::basis),
      json::field("reason", &BasicInApp::reason), json::field("text", &BasicInApp::text)};
  // Compares every member, optionals included, so an empty optional differs from one that holds an
  // empty text.
  bool operator==(const BasicInApp&) const = default;
};
using InApp = BasicInApp<std::string>;

// ---- Cards and rails (home page, title list, search) ----

template <class Text>
struct BasicCard {
  // A plain Text: an absent key leaves it empty. With std::string_view it points into the answer's
  // bytes and is valid only while they are.
  Text kind;
  // Card ids are texts, unlike the numeric ids of Gutenberg books and audiobooks.
  Text id;
  Text title;
  std::optional<Text> subtitle;
  std::optional<Text> image;
  Text page;
  // A JSON number read as an unsigned 32-bit value; empty when absent or null.
  std::optional<std::uint32_t> seconds;
  // A nested object read through BasicInApp's table; when absent it keeps plays false and its
  // texts empty.
  BasicInApp<Text> in_app;
  static constexpr auto fields = std::tuple{
      json::field("kind", &BasicCard::kind),       json::field("id", &BasicCard::id),
      json::field("title", &BasicCard::title),     json::field("subtitle", &BasicCard::subtitle),
      json::field("image", &BasicCard::image),     json::field("page", &BasicCard::page),
      json::field("seconds", &BasicCard::seconds), json::field("in_app", &BasicCard::in_app)};
  bool operator==(const BasicCard&) const = default;
};
using Card = BasicCard<std::string>;

// Has no Text parameter: a rail exists only with owned texts and owned Card values.
struct Rail {
  std::string id;
  std::string title;
  // Holds the cards in the answer's order.
  std::vector<Card> cards;
  static constexpr auto fields =
      std::tuple{json::field("id", &Rail::id), json::field("title", &Rail::title),
                 json::field("cards", &Rail::cards)};
  bool operator==(const Rail&) const = default;
};

struct HomeResponse {
  std::string profile;
  std::vector<Rail> rails;
  static constexpr auto fields = std::tuple{json::field("profile", &HomeResponse::profile),
                                            json::field("rails", &HomeResponse::rails)};
  bool operator==(const HomeResponse&) const = default;
};

struct TitlesResponse {
  // Zero when absent. It is the count the site reports and is not derived from titles.size().
  std::uint64_t returned = 0;
  std::vector<Card> titles;
  static constexpr auto fields = std::tuple{json::field("returned", &TitlesResponse::returned),
                                            json::field("titles", &TitlesResponse::titles)};
  bool operator==(const TitlesResponse&) const = default;
};

struct SearchSection {
  std::string id;
  std::string title;
  std::vector<Card> cards;
  static constexpr auto fields =
      std::tuple{json::field("id", &SearchSection::id), json::field("title", &SearchSection::title),
                 json::field("cards", &SearchSection::cards)};
  bool operator==(const SearchSection&) const = default;
};

struct SearchResponse {
  std::string query;
  std::vector<SearchSection> sections;
  // Empty both when the key is absent and when it is null.
  std::optional<std::string> note;
  static constexpr auto fields = std::tuple{json::field("query", &SearchResponse::query),
                                            json::field("sections", &SearchResponse::sections),
                                            json::field("note", &SearchResponse::note)};
  bool operator==(const SearchResponse&) const = default;
};

// ---- Channels ----

template <class Text>
struct BasicChannelItem {
  Text kind;
  Text id;
  Text name;
  // The descriptive texts from here to now_playing are all optional, unlike kind, id, name and
  // page.
  std::optional<Text> description;
  std::optional<Text> broadcaster;
  std::optional<Text> category;
  std::optional<Text> now_playing;
  // A required text; an absent key leaves it empty rather than failing the decode.
  Text page;
  std::optional<Text> external_url;
  std::optional<Text> stream_url;
  // Each channel carries its own rights block.
  BasicInApp<Text> in_app;
  static constexpr auto fields =
      std::tuple{json::field("kind", &BasicChannelItem::kind),
                 json::field("id", &BasicChannelItem::id),
                 json::field("name", &BasicChannelItem::name),
                 json::field("description", &BasicChannelItem::description),
                 json::field("broadcaster", &BasicChannelItem::broadcaster),
                 json::field("category", &BasicChannelItem::category),
                 json::field("now_playing", &BasicChannelItem::now_playing),
                 json::field("page", &BasicChannelItem::page),
                 json::field("external_url", &BasicChannelItem::external_url),
                 json::field("stream_url", &BasicChannelItem::stream_url),
                 json::field("in_app", &BasicChannelItem::in_app)};
  bool operator==(const BasicChannelItem&) const = default;
};
using ChannelItem = BasicChannelItem<std::string>;

template <class Text>
struct BasicScheduleSlot {
  Text key;
  Text name;
  // The slot's line, page and stream URL may each be missing, so callers test them before use.
  std::optional<Text> line;
  std::optional<Text> page;
  std::optional<Text> stream_url;
  BasicInApp<Text> in_app;
  static constexpr auto fields =
      std::tuple{json::field("key", &BasicScheduleSlot::key),
                 json::field("name", &BasicScheduleSlot::name),
                 json::field("line", &BasicScheduleSlot::line),
                 json::field("page", &BasicScheduleSlot::page),
                 json::field("stream_url", &BasicScheduleSlot::stream_url),
                 json::field("in_app", &BasicScheduleSlot::in_app)};
  bool operator==(const BasicScheduleSlot&) const = default;
};
using ScheduleSlot = BasicScheduleSlot<std::string>;

template <class Text>
struct BasicScheduleChannel {
  Text kind;
  Text id;
  Text name;
  std::optional<Text> description;
  Text medium;
  Text page;
  Text now_url;
  // A whole optional slot, so "no current slot" is told apart from a slot with empty texts.
  std::optional<BasicScheduleSlot<Text>> now;
  std::optional<BasicScheduleSlot<Text>> next;
  static constexpr auto fields =
      std::tuple{json::field("kind", &BasicScheduleChannel::kind),
                 json::field("id", &BasicScheduleChannel::id),
                 json::field("name", &BasicScheduleChannel::name),
                 json::field("description", &BasicScheduleChannel::description),
                 json::field("medium", &BasicScheduleChannel::medium),
                 json::field("page", &BasicScheduleChannel::page),
                 json::field("now_url", &BasicScheduleChannel::now_url),
                 json::field("now", &BasicScheduleChannel::now),
                 json::field("next", &BasicScheduleChannel::next)};
  // Compares the nested slots too, through BasicScheduleSlot's own ==.
  bool operator==(const BasicScheduleChannel&) const = default;
};
using ScheduleChannel = BasicScheduleChannel<std::string>;

struct ChannelsResponse {
  std::vector<ChannelItem> channels;
  // Schedules sit in their own array, separate from the plain channel list.
  std::vector<ScheduleChannel> schedules;
  static constexpr auto fields = std::tuple{json::field("channels", &ChannelsResponse::channels),
                                            json::field("schedules", &ChannelsResponse::schedules)};
  bool operator==(const ChannelsResponse&) const = default;
};

// ---- Books ----

template <class Text>
struct BasicGutenbergBook {
  // A numeric id that is 0 when absent, so a missing id and a JSON 0 cannot be told apart.
  std::uint64_t id = 0;
  Text title;
  std::optional<Text> subtitle;
  Text author;
  // A vector of Text: with std::string_view, each language views the answer.
  std::vector<Text> languages;
  Text url;
  Text read_url;
  Text text_url;
  Text html_url;
  // The only optional link of a Gutenberg book; the read, text and HTML links are plain texts.
  std::optional<Text> cover_url;
  BasicInApp<Text> in_app;
  static constexpr auto fields =
      std::tuple{json::field("id", &BasicGutenbergBook::id),
                 json::field("title", &BasicGutenbergBook::title),
                 json::field("subtitle", &BasicGutenbergBook::subtitle),
                 json::field("author", &BasicGutenbergBook::author),
                 json::field("languages", &BasicGutenbergBook::languages),
                 json::field("url", &BasicGutenbergBook::url),
                 json::field("read_url", &BasicGutenbergBook::read_url),
                 json::field("text_url", &BasicGutenbergBook::text_url),
                 json::field("html_url", &BasicGutenbergBook::html_url),
                 json::field("cover_url", &BasicGutenbergBook::cover_url),
                 json::field("in_app", &BasicGutenbergBook::in_app)};
  bool operator==(const BasicGutenbergBook&) const = default;
};
using GutenbergBook = BasicGutenbergBook<std::string>;

template <class Text>
struct BasicStandardEbook {
  // Standard Ebooks are identified by this text rather than by a number.
  Text slug;
  Text title;
  Text author;
  Text summary;
  Text url;
  Text read_url;
  Text html_url;
  std::optional<Text> cover_url;
  BasicInApp<Text> in_app;
  static constexpr auto fields =
      std::tuple{json::field("slug", &BasicStandardEbook::slug),
                 json::field("title", &BasicStandardEbook::title),
                 json::field("author", &BasicStandardEbook::author),
                 json::field("summary", &BasicStandardEbook::summary),
                 json::field("url", &BasicStandardEbook::url),
                 json::field("read_url", &BasicStandardEbook::read_url),
                 json::field("html_url", &BasicStandardEbook::html_url),
                 json::field("cover_url", &BasicStandardEbook::cover_url),
                 json::field("in_app", &BasicStandardEbook::in_app)};
  bool operator==(const BasicStandardEbook&) const = default;
};
using StandardEbook = BasicStandardEbook<std::string>;

struct BooksResponse {
  std::string query;
  // Zero when absent. It is reported by the site, and both book arrays may together hold a
  // different number of entries.
  std::uint64_t returned = 0;
  std::vector<GutenbergBook> books;
  std::vector<StandardEbook> standard_ebooks;
  static constexpr auto fields =
      std::tuple{json::field("query", &BooksResponse::query),
                 json::field("returned", &BooksResponse::returned),
                 json::field("books", &BooksResponse::books),
                 json::field("standard_ebooks", &BooksResponse::standard_ebooks)};
  bool operator==(const BooksResponse&) const = default;
};

// ---- Audiobooks ----

template <class Text>
struct BasicAudiobookItem {
  std::uint64_t id = 0;
  Text title;
  Text author;
  std::optional<Text> language;
  // Optional, so a missing duration stays empty instead of reading as zero seconds.
  std::optional<std::uint64_t> duration_seconds;
  // An optional count, empty when the answer leaves it out.
  std::optional<std::uint64_t> sections;
  Text url;
  std::optional<Text> cover_url;
  BasicInApp<Text> in_app;
  static constexpr auto fields =
      std::tuple{json::field("id", &BasicAudiobookItem::id),
                 json::field("title", &BasicAudiobookItem::title),
                 json::field("author", &BasicAudiobookItem::author),
                 json::field("language", &BasicAudiobookItem::language),
                 json::field("duration_seconds", &BasicAudiobookItem::duration_seconds),
                 json::field("sections", &BasicAudiobookItem::sections),
                 json::field("url", &BasicAudiobookItem::url),
                 json::field("cover_url", &BasicAudiobookItem::cover_url),
                 json::field("in_app", &BasicAudiobookItem::in_app)};
  bool operator==(const BasicAudiobookItem&) const = default;
};
using AudiobookItem = BasicAudiobookItem<std::string>;

struct AudiobooksResponse {
  std::string query;
  std::uint64_t returned = 0;
  std::vector<AudiobookItem> audiobooks;
  static constexpr auto fields =
      std::tuple{json::field("query", &AudiobooksResponse::query),
                 json::field("returned", &AudiobooksResponse::returned),
                 json::field("audiobooks", &AudiobooksResponse::audiobooks)};
  bool operator==(const AudiobooksResponse&) const = default;
};

// Every member is optional, so a chapter object with no keys at all still decodes.
template <class Text>
struct BasicAudiobookChapter {
  std::optional<Text> title;
  std::optional<Text> url;
  std::optional<Text> listen_url;
  std::optional<Text> mp3;
  static constexpr auto fields =
      std::tuple{json::field("title", &BasicAudiobookChapter::title),
                 json::field("url", &BasicAudiobookChapter::url),
                 json::field("listen_url", &BasicAudiobookChapter::listen_url),
                 json::field("mp3", &BasicAudiobookChapter::mp3)};
  bool operator==(const BasicAudiobookChapter&) const = default;
};
using AudiobookChapter = BasicAudiobookChapter<std::string>;

// Owning only: its chapters are AudiobookChapter values with std::string texts.
struct AudiobookDetail {
  std::uint64_t id = 0;
  std::string title;
  std::string author;
  std::optional<std::string> description;
  std::string url;
  std::vector<AudiobookChapter> chapters;
  // The rights block of the whole audiobook.
  InApp in_app;
  static constexpr auto fields =
      std::tuple{json::field("id", &AudiobookDetail::id),
                 json::field("title", &AudiobookDetail::title),
                 json::field("author", &AudiobookDetail::author),
                 json::field("description", &AudiobookDetail::description),
                 json::field("url", &AudiobookDetail::url),
                 json::field("chapters", &AudiobookDetail::chapters),
                 json::field("in_app", &AudiobookDetail::in_app)};
  bool operator==(const AudiobookDetail&) const = default;
};

// ---- Radio drama ----

template <class Text>
struct BasicRadioDramaSeries {
  Text id;
  Text name;
  // A text, not a number, so any span format the site sends is kept as written.
  std::optional<Text> years;
  std::vector<Text> genres;
  std::optional<Text> collection;
  std::optional<Text> language;
  // A count that is zero when absent, distinct from the optional numbers elsewhere.
  std::uint64_t episodes = 0;
  Text url;
  BasicInApp<Text> in_app;
  static constexpr auto fields =
      std::tuple{json::field("id", &BasicRadioDramaSeries::id),
                 json::field("name", &BasicRadioDramaSeries::name),
                 json::field("years", &BasicRadioDramaSeries::years),
                 json::field("genres", &BasicRadioDramaSeries::genres),
                 json::field("collection", &BasicRadioDramaSeries::collection),
                 json::field("language", &BasicRadioDramaSeries::language),
                 json::field("episodes", &BasicRadioDramaSeries::episodes),
                 json::field("url", &BasicRadioDramaSeries::url),
                 json::field("in_app", &BasicRadioDramaSeries::in_app)};
  bool operator==(const BasicRadioDramaSeries&) const = default;
};
using RadioDramaSeries = BasicRadioDramaSeries<std::string>;

template <class Text>
struct BasicRadioDramaEpisode {
  // Optional, unlike the series id, so an episode may come without an id of its own.
  std::optional<Text> id;
  Text title;
  std::optional<Text> series;
  // The airing date stays a text, read as sent.
  std::optional<Text> aired;
  std::optional<Text> audio;
  Text url;
  BasicInApp<Text> in_app;
  static constexpr auto fields = std::tuple{json::field("id", &BasicRadioDramaEpisode::id),
                                            json::field("title", &BasicRadioDramaEpisode::title),
                                            json::field("series", &BasicRadioDramaEpisode::series),
                                            json::field("aired", &BasicRadioDramaEpisode::aired),
                                            json::field("audio", &BasicRadioDramaEpisode::audio),
                                            json::field("url", &BasicRadioDramaEpisode::url),
                                            json::field("in_app", &BasicRadioDramaEpisode::in_app)};
  bool operator==(const BasicRadioDramaEpisode&) const = default;
};
using RadioDramaEpisode = BasicRadioDramaEpisode<std::string>;

struct RadioDramaResponse {
  std::string query;
  std::uint64_t returned = 0;
  std::vector<RadioDramaSeries> series;
  std::vector<RadioDramaEpisode> episodes;
  static constexpr auto fields = std::tuple{json::field("query", &RadioDramaResponse::query),
                                            json::field("returned", &RadioDramaResponse::returned),
                                            json::field("series", &RadioDramaResponse::series),
                                            json::field("episodes", &RadioDramaResponse::episodes)};
  bool operator==(const RadioDramaResponse&) const = default;
};

// ---- Music ----

template <class Text>
struct BasicMusicRelease {
  Text id;
  Text title;
  Text artist;
  // An optional unsigned 32-bit number, empty when unknown.
  std::optional<std::uint32_t> year;
  std::optional<Text> licence_url;
  Text url;
  std::optional<Text> artwork;
  BasicInApp<Text> in_app;
  static constexpr auto fields =
      std::tuple{json::field("id", &BasicMusicRelease::id),
                 json::field("title", &BasicMusicRelease::title),
                 json::field("artist", &BasicMusicRelease::artist),
                 json::field("year", &BasicMusicRelease::year),
                 json::field("licence_url", &BasicMusicRelease::licence_url),
                 json::field("url", &BasicMusicRelease::url),
                 json::field("artwork", &BasicMusicRelease::artwork),
                 json::field("in_app", &BasicMusicRelease::in_app)};
  bool operator==(const BasicMusicRelease&) const = default;
};
using MusicRelease = BasicMusicRelease<std::string>;

struct MusicResponse {
  // The only member of the music answer.
  std::vector<MusicRelease> releases;
  static constexpr auto fields = std::tuple{json::field("releases", &MusicResponse::releases)};
  bool operator==(const MusicResponse&) const = default;
};

template <class Text>
struct BasicMusicTrack {
  // The only required text of a track; its links are all optional.
  Text title;
  std::optional<Text> url;
  std::optional<Text> stream_url;
  std::optional<Text> audio;
  BasicInApp<Text> in_app;
  static constexpr auto fields = std::tuple{json::field("title", &BasicMusicTrack::title),
                                            json::field("url", &BasicMusicTrack::url),
                                            json::field("stream_url", &BasicMusicTrack::stream_url),
                                            json::field("audio", &BasicMusicTrack::audio),
                                            json::field("in_app", &BasicMusicTrack::in_app)};
  bool operator==(const BasicMusicTrack&) const = default;
};
using MusicTrack = BasicMusicTrack<std::string>;

struct AlbumDetail {
  std::string id;
  std::string title;
  std::string artist;
  std::string url;
  // Tracks in the answer's order, each with its own in_app.
  std::vector<MusicTrack> tracks;
  InApp in_app;
  static constexpr auto fields = std::tuple{
      json::field("id", &AlbumDetail::id),         json::field("title", &AlbumDetail::title),
      json::field("artist", &AlbumDetail::artist), json::field("url", &AlbumDetail::url),
      json::field("tracks", &AlbumDetail::tracks), json::field("in_app", &AlbumDetail::in_app)};
  bool operator==(const AlbumDetail&) const = default;
};

// ---- Art ----

template <class Text>
struct BasicArtWork {
  // Every text of an art work is required, so an absent key leaves an empty text rather than an
  // empty optional.
  Text id;
  Text museum;
  Text title;
  Text artist;
  Text date;
  Text medium;
  Text movement;
  Text url;
  Text rights;
  Text rights_url;
  Text image;
  Text large;
  BasicInApp<Text> in_app;
  static constexpr auto fields = std::tuple{json::field("id", &BasicArtWork::id),
                                            json::field("museum", &BasicArtWork::museum),
                                            json::field("title", &BasicArtWork::title),
                                            json::field("artist", &BasicArtWork::artist),
                                            json::field("date", &BasicArtWork::date),
                                            json::field("medium", &BasicArtWork::medium),
                                            json::field("movement", &BasicArtWork::movement),
                                            json::field("url", &BasicArtWork::url),
                                            json::field("rights", &BasicArtWork::rights),
                                            json::field("rights_url", &BasicArtWork::rights_url),
                                            json::field("image", &BasicArtWork::image),
                                            json::field("large", &BasicArtWork::large),
                                            json::field("in_app", &BasicArtWork::in_app)};
  bool operator==(const BasicArtWork&) const = default;
};
using ArtWork = BasicArtWork<std::string>;

struct ArtResponse {
  // total, page and per_page are all zero when absent.
  std::uint64_t total = 0;
  std::uint64_t page = 0;
  std::uint64_t per_page = 0;
  std::vector<ArtWork> works;
  static constexpr auto fields = std::tuple{
      json::field("total", &ArtResponse::total), json::field("page", &ArtResponse::page),
      json::field("per_page", &ArtResponse::per_page), json::field("works", &ArtResponse::works)};
  bool operator==(const ArtResponse&) const = default;
};

// ---- 3D objects ----

template <class Text>
struct BasicObjectLicence {
  Text code;
  Text name;
  Text url;
  static constexpr auto fields = std::tuple{json::field("code", &BasicObjectLicence::code),
                                            json::field("name", &BasicObjectLicence::name),
                                            json::field("url", &BasicObjectLicence::url)};
  bool operator==(const BasicObjectLicence&) const = default;
};
using ObjectLicence = BasicObjectLicence<std::string>;

template <class Text>
struct BasicObjectFile {
  Text url;
  // An optional size in bytes; empty when the answer leaves it out.
  std::optional<std::uint64_t> bytes;
  static constexpr auto fields = std::tuple{json::field("url", &BasicObjectFile::url),
                                            json::field("bytes", &BasicObjectFile::bytes)};
  bool operator==(const BasicObjectFile&) const = default;
};
using ObjectFile = BasicObjectFile<std::string>;

struct ObjectSize {
  // Dimensions as floats; each is 0 when absent.
  float width = 0;
  float height = 0;
  float depth = 0;
  static constexpr auto fields = std::tuple{json::field("width", &ObjectSize::width),
                                            json::field("height", &ObjectSize::height),
                                            json::field("depth", &ObjectSize::depth)};
  bool operator==(const ObjectSize&) const = default;
};

template <class Text>
struct BasicObjectItem {
  Text id;
  Text title;
  Text holder;
  Text credit;
  // A required nested object: when absent, its code, name and url stay empty.
  BasicObjectLicence<Text> licence;
  Text source_url;
  Text url;
  std::optional<Text> poster;
  // A required file, while `usdz` below is optional and may be missing.
  BasicObjectFile<Text> glb;
  std::optional<BasicObjectFile<Text>> usdz;
  // Optional, so an object without dimensions keeps an empty value instead of three zeros.
  std::optional<ObjectSize> size_m;
  // False by default; `not_placeable` may carry a text alongside it.
  bool placeable = false;
  std::optional<Text> not_placeable;
  BasicInApp<Text> in_app;
  static constexpr auto fields =
      std::tuple{json::field("id", &BasicObjectItem::id),
                 json::field("title", &BasicObjectItem::title),
                 json::field("holder", &BasicObjectItem::holder),
                 json::field("credit", &BasicObjectItem::credit),
                 json::field("licence", &BasicObjectItem::licence),
                 json::field("source_url", &BasicObjectItem::source_url),
                 json::field("url", &BasicObjectItem::url),
                 json::field("poster", &BasicObjectItem::poster),
                 json::field("glb", &BasicObjectItem::glb),
                 json::field("usdz", &BasicObjectItem::usdz),
                 json::field("size_m", &BasicObjectItem::size_m),
                 json::field("placeable", &BasicObjectItem::placeable),
                 json::field("not_placeable", &BasicObjectItem::not_placeable),
                 json::field("in_app", &BasicObjectItem::in_app)};
  bool operator==(const BasicObjectItem&) const = default;
};
using ObjectItem = BasicObjectItem<std::string>;

struct ObjectsResponse {
  std::uint64_t total = 0;
  std::uint64_t page = 0;
  std::uint64_t per_page = 0;
  std::vector<ObjectItem> objects;
  static constexpr auto fields = std::tuple{json::field("total", &ObjectsResponse::total),
                                            json::field("page", &ObjectsResponse::page),
                                            json::field("per_page", &ObjectsResponse::per_page),
                                            json::field("objects", &ObjectsResponse::objects)};
  bool operator==(const ObjectsResponse&) const = default;
};

// ---- Title detail ----

struct TitlePlay {
  // A text kept as sent; empty when absent.
  std::string hls;
  bool hdr = false;
  static constexpr auto fields =
      std::tuple{json::field("hls", &TitlePlay::hls), json::field("hdr", &TitlePlay::hdr)};
  bool operator==(const TitlePlay&) const = default;
};

struct TitleDetail {
  std::string kind;
  std::string id;
  std::string title;
  std::string content_type;
  std::string synopsis;
  // Plain numbers that are 0 when absent, unlike the optional numbers of cards and releases.
  std::uint32_t year = 0;
  std::uint32_t seconds = 0;
  std::string rating;
  std::vector<std::string> genres;
  std::string page;
  // False unless the answer sets it.
  bool shown_here = false;
  // Optional: a present text, even an empty one, differs from no text.
  std::optional<std::string> unavailable;
  // Optional nested object; when absent, there is no play block at all.
  std::optional<TitlePlay> play;
  InApp in_app;
  static constexpr auto fields = std::tuple{json::field("kind", &TitleDetail::kind),
                                            json::field("id", &TitleDetail::id),
                                            json::field("title", &TitleDetail::title),
                                            json::field("content_type", &TitleDetail::content_type),
                                            json::field("synopsis", &TitleDetail::synopsis),
                                            json::field("year", &TitleDetail::year),
                                            json::field("seconds", &TitleDetail::seconds),
                                            json::field("rating", &TitleDetail::rating),
                                            json::field("genres", &TitleDetail::genres),
                                            json::field("page", &TitleDetail::page),
                                            json::field("shown_here", &TitleDetail::shown_here),
                                            json::field("unavailable", &TitleDetail::unavailable),
                                            json::field("play", &TitleDetail::play),
                                            json::field("in_app", &TitleDetail::in_app)};
  bool operator==(const TitleDetail&) const = default;
};

// ---- Profiles ----

template <class Text>
struct BasicProfile {
  Text id;
  Text name;
  Text avatar;
  Text tier;
  // One of the three texts that ProfileList keeps.
  Text tier_label;
  // The three flags are false when absent.
  bool simplified = false;
  bool search = false;
  bool needs_pin = false;
  static constexpr auto fields = std::tuple{json::field("id", &BasicProfile::id),
                                            json::field("name", &BasicProfile::name),
                                            json::field("avatar", &BasicProfile::avatar),
                                            json::field("tier", &BasicProfile::tier),
                                            json::field("tier_label", &BasicProfile::tier_label),
                                            json::field("simplified", &BasicProfile::simplified),
                                            json::field("search", &BasicProfile::search),
                                            json::field("needs_pin", &BasicProfile::needs_pin)};
  bool operator==(const BasicProfile&) const = default;
};
using Profile = BasicProfile<std::string>;

struct ProfilesResponse {
  // Profiles in the answer's order, which profiles_of keeps.
  std::vector<Profile> profiles;
  std::string without_profile;
  std::string pin_note;
  static constexpr auto fields =
      std::tuple{json::field("profiles", &ProfilesResponse::profiles),
                 json::field("without_profile", &ProfilesResponse::without_profile),
                 json::field("pin_note", &ProfilesResponse::pin_note)};
  bool operator==(const ProfilesResponse&) const = default;
};

// An empty tag type that only carries its type pack into index_of and into records.cpp's decoder
// table.
template <class... Records>
struct RecordList {};

// Every record, each once: decode_record reads exactly these, and the tests go through
// them all.
using AllRecords =
    RecordList<InApp, Card, Rail, HomeResponse, TitlesResponse, SearchSection, SearchResponse,
               ChannelItem, ScheduleSlot, ScheduleChannel, ChannelsResponse, GutenbergBook,
               StandardEbook, BooksResponse, AudiobookItem, AudiobooksResponse, AudiobookChapter,
               AudiobookDetail, RadioDramaSeries, RadioDramaEpisode, RadioDramaResponse,
               MusicRelease, MusicResponse, MusicTrack, AlbumDetail, ArtWork, ArtResponse,
               ObjectLicence, ObjectFile, ObjectSize, ObjectItem, ObjectsResponse, TitlePlay,
               TitleDetail, Profile, ProfilesResponse>;

namespace detail {

// The place of `T` in a RecordList; the list's length when it is not listed.
template <class T, class... Records>
consteval std::size_t index_of(RecordList<Records...>) {
  // Counts the types passed before a match; it stops counting at the first match.
  std::size_t index = 0;
  // The fold over || stops at the first match, so a duplicated type gets its first place. For T =
  // Card, InApp fails and raises the index to 1, then Card matches, giving 1.
  const bool listed = ((std::is_same_v<T, Records> ? true : (++index, false)) || ...);
  // When nothing matches, the index has already reached the pack size, and the explicit fallback
  // gives the same value. Example: void over AllRecords gives 36.
  return listed ? index : sizeof...(Records);
}

// The place of T in AllRecords, and records.cpp's decoder table has the matching decoder at that
// place.
template <class T>
inline constexpr std::size_t kRecordIndex = index_of<T>(AllRecords{});

// index_of<void> is the list's length, since void is never a record. An unlisted type such as
// BasicCard<std::string_view> also gets 36, fails 36 < 36, and so cannot be passed to
// decode_record.
template <class T>
concept ListedRecord = kRecordIndex<T> < index_of<void>(AllRecords{});

// Decodes the record at `index` of AllRecords from `text` into `*record`, which points to
// a record of that type. The one place that reads JSON into the records (records.cpp).
[[nodiscard]] std::expected<void, std::string> decode_listed(std::size_t index,
                                                             const std::string& text, void* record);

}  // namespace detail

// Decodes one answer strictly into a record of AllRecords (absent keys keep their empty
// values, `null` only for optional fields, unknown keys skipped, duplicate keys and
// anything after the value rejected). The error is the reader's message, which names the
// line and column. Reads `text` in place, without a copy, when the string has at least
// kDecodeSlack bytes of spare capacity after its contents.
template <detail::ListedRecord T>
[[nodiscard]] std::expected<T, std::string> decode_record(const std::string& text) {
  // Value-initialized, so every member starts at its empty value before the decoder assigns the
  // decoded record.
  T record{};
  // The index and the type both come from AllRecords, so decode_listed casts the void pointer back
  // to this same T.
  if (auto decoded = detail::decode_listed(detail::kRecordIndex<T>, text, &record); !decoded) {
    return std::unexpected(std::move(decoded.error()));
  }
  // Returned only after a successful decode has filled it.
  return record;
}

// Spare capacity that lets decode_record read a string in place.
inline constexpr std::size_t kDecodeSlack = 64;

// How GoogleTest prints a record, say in a failed comparison: by its field table,
// `{kind: "film", id: "t1", ...}`, not as bytes.
template <json::HasFields T>
void PrintTo(const T& record, std::ostream* out) {
  *out << json::describe(record);
}

}  // namespace omb_desktop::client
