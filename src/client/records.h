#pragma once
// The records the site's /api/v1 catalogue answers are decoded into. Plain data: every
// field may be absent from the answer and then keeps its empty value; the field names
// are the JSON keys. How the JSON is read (strictly) lives in records.cpp.
#include <cstddef>
#include <cstdint>
#include <expected>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace omb_desktop::client {

// The content-rights block of an item: whether it may be played or read in the program.
struct InApp {
  bool plays = false;
  std::optional<std::string> basis;
  std::optional<std::string> reason;
  std::string text;  // note shown when the item opens in the browser
  bool operator==(const InApp&) const = default;
};

// ---- Cards and rails (home page, title list, search) ----

struct Card {
  std::string kind;
  std::string id;
  std::string title;
  std::optional<std::string> subtitle;
  std::optional<std::string> image;
  std::string page;
  std::optional<std::uint32_t> seconds;
  InApp in_app;
  bool operator==(const Card&) const = default;
};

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

struct ChannelItem {
  std::string kind;
  std::string id;
  std::string name;
  std::optional<std::string> description;
  std::optional<std::string> broadcaster;
  std::optional<std::string> category;
  std::optional<std::string> now_playing;
  std::string page;
  std::optional<std::string> external_url;
  std::optional<std::string> stream_url;
  InApp in_app;
  bool operator==(const ChannelItem&) const = default;
};

struct ScheduleSlot {
  std::string key;
  std::string name;
  std::optional<std::string> line;
  std::optional<std::string> page;
  std::optional<std::string> stream_url;
  InApp in_app;
  bool operator==(const ScheduleSlot&) const = default;
};

struct ScheduleChannel {
  std::string kind;
  std::string id;
  std::string name;
  std::optional<std::string> description;
  std::string medium;
  std::string page;
  std::string now_url;
  std::optional<ScheduleSlot> now;
  std::optional<ScheduleSlot> next;
  bool operator==(const ScheduleChannel&) const = default;
};

struct ChannelsResponse {
  std::vector<ChannelItem> channels;
  std::vector<ScheduleChannel> schedules;
  bool operator==(const ChannelsResponse&) const = default;
};

// ---- Books ----

struct GutenbergBook {
  std::uint64_t id = 0;
  std::string title;
  std::optional<std::string> subtitle;
  std::string author;
  std::vector<std::string> languages;
  std::string url;
  std::string read_url;
  std::string text_url;
  std::string html_url;
  std::optional<std::string> cover_url;
  InApp in_app;
  bool operator==(const GutenbergBook&) const = default;
};

struct StandardEbook {
  std::string slug;
  std::string title;
  std::string author;
  std::string summary;
  std::string url;
  std::string read_url;
  std::string html_url;
  std::optional<std::string> cover_url;
  InApp in_app;
  bool operator==(const StandardEbook&) const = default;
};

struct BooksResponse {
  std::string query;
  std::uint64_t returned = 0;
  std::vector<GutenbergBook> books;
  std::vector<StandardEbook> standard_ebooks;
  bool operator==(const BooksResponse&) const = default;
};

// ---- Audiobooks ----

struct AudiobookItem {
  std::uint64_t id = 0;
  std::string title;
  std::string author;
  std::optional<std::string> language;
  std::optional<std::uint64_t> duration_seconds;
  std::optional<std::uint64_t> sections;
  std::string url;
  std::optional<std::string> cover_url;
  InApp in_app;
  bool operator==(const AudiobookItem&) const = default;
};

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

struct RadioDramaSeries {
  std::string id;
  std::string name;
  std::optional<std::string> years;
  std::vector<std::string> genres;
  std::optional<std::string> collection;
  std::optional<std::string> language;
  std::uint64_t episodes = 0;
  std::string url;
  InApp in_app;
  bool operator==(const RadioDramaSeries&) const = default;
};

struct RadioDramaEpisode {
  std::optional<std::string> id;
  std::string title;
  std::optional<std::string> series;
  std::optional<std::string> aired;
  std::optional<std::string> audio;
  std::string url;
  InApp in_app;
  bool operator==(const RadioDramaEpisode&) const = default;
};

struct RadioDramaResponse {
  std::string query;
  std::uint64_t returned = 0;
  std::vector<RadioDramaSeries> series;
  std::vector<RadioDramaEpisode> episodes;
  bool operator==(const RadioDramaResponse&) const = default;
};

// ---- Music ----

struct MusicRelease {
  std::string id;
  std::string title;
  std::string artist;
  std::optional<std::uint32_t> year;
  std::optional<std::string> licence_url;
  std::string url;
  std::optional<std::string> artwork;
  InApp in_app;
  bool operator==(const MusicRelease&) const = default;
};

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

struct ArtWork {
  std::string id;
  std::string museum;
  std::string title;
  std::string artist;
  std::string date;
  std::string medium;
  std::string movement;
  std::string url;
  std::string rights;
  std::string rights_url;
  std::string image;
  std::string large;
  InApp in_app;
  bool operator==(const ArtWork&) const = default;
};

struct ArtResponse {
  std::uint64_t total = 0;
  std::uint64_t page = 0;
  std::uint64_t per_page = 0;
  std::vector<ArtWork> works;
  bool operator==(const ArtResponse&) const = default;
};

// ---- 3D objects ----

struct ObjectLicence {
  std::string code;
  std::string name;
  std::string url;
  bool operator==(const ObjectLicence&) const = default;
};

struct ObjectFile {
  std::string url;
  std::optional<std::uint64_t> bytes;
  bool operator==(const ObjectFile&) const = default;
};

struct ObjectSize {
  float width = 0;
  float height = 0;
  float depth = 0;
  bool operator==(const ObjectSize&) const = default;
};

struct ObjectItem {
  std::string id;
  std::string title;
  std::string holder;
  std::string credit;
  ObjectLicence licence;
  std::string source_url;
  std::string url;
  std::optional<std::string> poster;
  ObjectFile glb;
  std::optional<ObjectFile> usdz;
  std::optional<ObjectSize> size_m;
  bool placeable = false;
  std::optional<std::string> not_placeable;
  InApp in_app;
  bool operator==(const ObjectItem&) const = default;
};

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
