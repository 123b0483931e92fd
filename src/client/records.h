#pragma once
// The records the site's /api/v1 catalogue answers are decoded into. Plain data: every
// field may be absent from the answer and then keeps its empty value; the field names
// are the JSON keys. How the JSON is read (strictly) lives in records.cpp.
//
// The records of list entries are templates over their text type: `Card` etc. own their
// texts (std::string); the item decoder reads the same records with std::string_view
// texts that view the answer while it is turned into items (catalog_item.cpp).
#include <cstddef>
#include <cstdint>
#include <expected>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace omb_desktop::client {

// The content-rights block of an item: whether it may be played or read in the program.
template <class Text>
struct BasicInApp {
  bool plays = false;
  std::optional<Text> basis;
  std::optional<Text> reason;
  Text text;  // note shown when the item opens in the browser
  bool operator==(const BasicInApp&) const = default;
};
using InApp = BasicInApp<std::string>;

// ---- Cards and rails (home page, title list, search) ----

template <class Text>
struct BasicCard {
  Text kind;
  Text id;
  Text title;
  std::optional<Text> subtitle;
  std::optional<Text> image;
  Text page;
  std::optional<std::uint32_t> seconds;
  BasicInApp<Text> in_app;
  bool operator==(const BasicCard&) const = default;
};
using Card = BasicCard<std::string>;

struct Rail {
  std::string id;
  std::string title;
  std::vector<Card> cards;
  bool operator==(const Rail&) const = default;
};

struct HomeResponse {
  std::string profile;
  std::vector<Rail> rails;
  bool operator==(const HomeResponse&) const = default;
};

struct TitlesResponse {
  std::uint64_t returned = 0;
  std::vector<Card> titles;
  bool operator==(const TitlesResponse&) const = default;
};

struct SearchSection {
  std::string id;
  std::string title;
  std::vector<Card> cards;
  bool operator==(const SearchSection&) const = default;
};

struct SearchResponse {
  std::string query;
  std::vector<SearchSection> sections;
  std::optional<std::string> note;
  bool operator==(const SearchResponse&) const = default;
};

// ---- Channels ----

template <class Text>
struct BasicChannelItem {
  Text kind;
  Text id;
  Text name;
  std::optional<Text> description;
  std::optional<Text> broadcaster;
  std::optional<Text> category;
  std::optional<Text> now_playing;
  Text page;
  std::optional<Text> external_url;
  std::optional<Text> stream_url;
  BasicInApp<Text> in_app;
  bool operator==(const BasicChannelItem&) const = default;
};
using ChannelItem = BasicChannelItem<std::string>;

template <class Text>
struct BasicScheduleSlot {
  Text key;
  Text name;
  std::optional<Text> line;
  std::optional<Text> page;
  std::optional<Text> stream_url;
  BasicInApp<Text> in_app;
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
  std::optional<BasicScheduleSlot<Text>> now;
  std::optional<BasicScheduleSlot<Text>> next;
  bool operator==(const BasicScheduleChannel&) const = default;
};
using ScheduleChannel = BasicScheduleChannel<std::string>;

struct ChannelsResponse {
  std::vector<ChannelItem> channels;
  std::vector<ScheduleChannel> schedules;
  bool operator==(const ChannelsResponse&) const = default;
};

// ---- Books ----

template <class Text>
struct BasicGutenbergBook {
  std::uint64_t id = 0;
  Text title;
  std::optional<Text> subtitle;
  Text author;
  std::vector<Text> languages;
  Text url;
  Text read_url;
  Text text_url;
  Text html_url;
  std::optional<Text> cover_url;
  BasicInApp<Text> in_app;
  bool operator==(const BasicGutenbergBook&) const = default;
};
using GutenbergBook = BasicGutenbergBook<std::string>;

template <class Text>
struct BasicStandardEbook {
  Text slug;
  Text title;
  Text author;
  Text summary;
  Text url;
  Text read_url;
  Text html_url;
  std::optional<Text> cover_url;
  BasicInApp<Text> in_app;
  bool operator==(const BasicStandardEbook&) const = default;
};
using StandardEbook = BasicStandardEbook<std::string>;

struct BooksResponse {
  std::string query;
  std::uint64_t returned = 0;
  std::vector<GutenbergBook> books;
  std::vector<StandardEbook> standard_ebooks;
  bool operator==(const BooksResponse&) const = default;
};

// ---- Audiobooks ----

template <class Text>
struct BasicAudiobookItem {
  std::uint64_t id = 0;
  Text title;
  Text author;
  std::optional<Text> language;
  std::optional<std::uint64_t> duration_seconds;
  std::optional<std::uint64_t> sections;
  Text url;
  std::optional<Text> cover_url;
  BasicInApp<Text> in_app;
  bool operator==(const BasicAudiobookItem&) const = default;
};
using AudiobookItem = BasicAudiobookItem<std::string>;

struct AudiobooksResponse {
  std::string query;
  std::uint64_t returned = 0;
  std::vector<AudiobookItem> audiobooks;
  bool operator==(const AudiobooksResponse&) const = default;
};

struct AudiobookChapter {
  std::optional<std::string> title;
  std::optional<std::string> url;
  std::optional<std::string> listen_url;
  std::optional<std::string> mp3;
  bool operator==(const AudiobookChapter&) const = default;
};

struct AudiobookDetail {
  std::uint64_t id = 0;
  std::string title;
  std::string author;
  std::optional<std::string> description;
  std::string url;
  std::vector<AudiobookChapter> chapters;
  InApp in_app;
  bool operator==(const AudiobookDetail&) const = default;
};

// ---- Radio drama ----

template <class Text>
struct BasicRadioDramaSeries {
  Text id;
  Text name;
  std::optional<Text> years;
  std::vector<Text> genres;
  std::optional<Text> collection;
  std::optional<Text> language;
  std::uint64_t episodes = 0;
  Text url;
  BasicInApp<Text> in_app;
  bool operator==(const BasicRadioDramaSeries&) const = default;
};
using RadioDramaSeries = BasicRadioDramaSeries<std::string>;

template <class Text>
struct BasicRadioDramaEpisode {
  std::optional<Text> id;
  Text title;
  std::optional<Text> series;
  std::optional<Text> aired;
  std::optional<Text> audio;
  Text url;
  BasicInApp<Text> in_app;
  bool operator==(const BasicRadioDramaEpisode&) const = default;
};
using RadioDramaEpisode = BasicRadioDramaEpisode<std::string>;

struct RadioDramaResponse {
  std::string query;
  std::uint64_t returned = 0;
  std::vector<RadioDramaSeries> series;
  std::vector<RadioDramaEpisode> episodes;
  bool operator==(const RadioDramaResponse&) const = default;
};

// ---- Music ----

template <class Text>
struct BasicMusicRelease {
  Text id;
  Text title;
  Text artist;
  std::optional<std::uint32_t> year;
  std::optional<Text> licence_url;
  Text url;
  std::optional<Text> artwork;
  BasicInApp<Text> in_app;
  bool operator==(const BasicMusicRelease&) const = default;
};
using MusicRelease = BasicMusicRelease<std::string>;

struct MusicResponse {
  std::vector<MusicRelease> releases;
  bool operator==(const MusicResponse&) const = default;
};

struct MusicTrack {
  std::string title;
  std::optional<std::string> url;
  std::optional<std::string> stream_url;
  std::optional<std::string> audio;
  InApp in_app;
  bool operator==(const MusicTrack&) const = default;
};

struct AlbumDetail {
  std::string id;
  std::string title;
  std::string artist;
  std::string url;
  std::vector<MusicTrack> tracks;
  InApp in_app;
  bool operator==(const AlbumDetail&) const = default;
};

// ---- Art ----

template <class Text>
struct BasicArtWork {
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
  bool operator==(const BasicArtWork&) const = default;
};
using ArtWork = BasicArtWork<std::string>;

struct ArtResponse {
  std::uint64_t total = 0;
  std::uint64_t page = 0;
  std::uint64_t per_page = 0;
  std::vector<ArtWork> works;
  bool operator==(const ArtResponse&) const = default;
};

// ---- 3D objects ----

template <class Text>
struct BasicObjectLicence {
  Text code;
  Text name;
  Text url;
  bool operator==(const BasicObjectLicence&) const = default;
};
using ObjectLicence = BasicObjectLicence<std::string>;

template <class Text>
struct BasicObjectFile {
  Text url;
  std::optional<std::uint64_t> bytes;
  bool operator==(const BasicObjectFile&) const = default;
};
using ObjectFile = BasicObjectFile<std::string>;

struct ObjectSize {
  float width = 0;
  float height = 0;
  float depth = 0;
  bool operator==(const ObjectSize&) const = default;
};

template <class Text>
struct BasicObjectItem {
  Text id;
  Text title;
  Text holder;
  Text credit;
  BasicObjectLicence<Text> licence;
  Text source_url;
  Text url;
  std::optional<Text> poster;
  BasicObjectFile<Text> glb;
  std::optional<BasicObjectFile<Text>> usdz;
  std::optional<ObjectSize> size_m;
  bool placeable = false;
  std::optional<Text> not_placeable;
  BasicInApp<Text> in_app;
  bool operator==(const BasicObjectItem&) const = default;
};
using ObjectItem = BasicObjectItem<std::string>;

struct ObjectsResponse {
  std::uint64_t total = 0;
  std::uint64_t page = 0;
  std::uint64_t per_page = 0;
  std::vector<ObjectItem> objects;
  bool operator==(const ObjectsResponse&) const = default;
};

// ---- Title detail ----

struct TitlePlay {
  std::string hls;
  bool hdr = false;
  bool operator==(const TitlePlay&) const = default;
};

struct TitleDetail {
  std::string kind;
  std::string id;
  std::string title;
  std::string content_type;
  std::string synopsis;
  std::uint32_t year = 0;
  std::uint32_t seconds = 0;
  std::string rating;
  std::vector<std::string> genres;
  std::string page;
  bool shown_here = false;
  std::optional<std::string> unavailable;
  std::optional<TitlePlay> play;
  InApp in_app;
  bool operator==(const TitleDetail&) const = default;
};

// ---- Profiles ----

struct Profile {
  std::string id;
  std::string name;
  std::string avatar;
  std::string tier;
  std::string tier_label;
  bool simplified = false;
  bool search = false;
  bool needs_pin = false;
  bool operator==(const Profile&) const = default;
};

struct ProfilesResponse {
  std::vector<Profile> profiles;
  std::string without_profile;
  std::string pin_note;
  bool operator==(const ProfilesResponse&) const = default;
};

// Decodes one answer strictly into a record of this file (absent keys keep their empty
// values, `null` only for optional fields, unknown keys skipped, duplicate keys and
// anything after the value rejected). The error is the reader's message, which names the
// line and column. Reads `text` in place, without a copy, when the string has at least
// kDecodeSlack bytes of spare capacity after its contents.
template <class T>
[[nodiscard]] std::expected<T, std::string> decode_record(const std::string& text);

// Spare capacity that lets decode_record read a string in place.
inline constexpr std::size_t kDecodeSlack = 64;

}  // namespace omb_desktop::client
