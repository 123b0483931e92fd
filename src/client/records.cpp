#include "client/records.h"

#include "json/decode.h"

#include <tuple>

namespace omb_desktop::json {

// One field table per record: the JSON key and the member it fills.
using namespace omb_desktop::client;

template <>
struct Schema<InApp> {
  static constexpr auto fields =
      std::tuple{field("plays", &InApp::plays), field("basis", &InApp::basis),
                 field("reason", &InApp::reason), field("text", &InApp::text)};
};

template <>
struct Schema<Card> {
  static constexpr auto fields = std::tuple{
      field("kind", &Card::kind),         field("id", &Card::id),
      field("title", &Card::title),       field("subtitle", &Card::subtitle),
      field("image", &Card::image),       field("page", &Card::page),
      field("seconds", &Card::seconds),   field("in_app", &Card::in_app)};
};

template <>
struct Schema<Rail> {
  static constexpr auto fields = std::tuple{field("id", &Rail::id), field("title", &Rail::title),
                                            field("cards", &Rail::cards)};
};

template <>
struct Schema<HomeResponse> {
  static constexpr auto fields =
      std::tuple{field("profile", &HomeResponse::profile), field("rails", &HomeResponse::rails)};
};

template <>
struct Schema<TitlesResponse> {
  static constexpr auto fields = std::tuple{field("returned", &TitlesResponse::returned),
                                            field("titles", &TitlesResponse::titles)};
};

template <>
struct Schema<SearchSection> {
  static constexpr auto fields =
      std::tuple{field("id", &SearchSection::id), field("title", &SearchSection::title),
                 field("cards", &SearchSection::cards)};
};

template <>
struct Schema<SearchResponse> {
  static constexpr auto fields =
      std::tuple{field("query", &SearchResponse::query),
                 field("sections", &SearchResponse::sections), field("note", &SearchResponse::note)};
};

template <>
struct Schema<ChannelItem> {
  static constexpr auto fields = std::tuple{
      field("kind", &ChannelItem::kind),
      field("id", &ChannelItem::id),
      field("name", &ChannelItem::name),
      field("description", &ChannelItem::description),
      field("broadcaster", &ChannelItem::broadcaster),
      field("category", &ChannelItem::category),
      field("now_playing", &ChannelItem::now_playing),
      field("page", &ChannelItem::page),
      field("external_url", &ChannelItem::external_url),
      field("stream_url", &ChannelItem::stream_url),
      field("in_app", &ChannelItem::in_app)};
};

template <>
struct Schema<ScheduleSlot> {
  static constexpr auto fields = std::tuple{
      field("key", &ScheduleSlot::key),   field("name", &ScheduleSlot::name),
      field("line", &ScheduleSlot::line), field("page", &ScheduleSlot::page),
      field("stream_url", &ScheduleSlot::stream_url), field("in_app", &ScheduleSlot::in_app)};
};

template <>
struct Schema<ScheduleChannel> {
  static constexpr auto fields = std::tuple{
      field("kind", &ScheduleChannel::kind),
      field("id", &ScheduleChannel::id),
      field("name", &ScheduleChannel::name),
      field("description", &ScheduleChannel::description),
      field("medium", &ScheduleChannel::medium),
      field("page", &ScheduleChannel::page),
      field("now_url", &ScheduleChannel::now_url),
      field("now", &ScheduleChannel::now),
      field("next", &ScheduleChannel::next)};
};

template <>
struct Schema<ChannelsResponse> {
  static constexpr auto fields = std::tuple{field("channels", &ChannelsResponse::channels),
                                            field("schedules", &ChannelsResponse::schedules)};
};

template <>
struct Schema<GutenbergBook> {
  static constexpr auto fields = std::tuple{
      field("id", &GutenbergBook::id),
      field("title", &GutenbergBook::title),
      field("subtitle", &GutenbergBook::subtitle),
      field("author", &GutenbergBook::author),
      field("languages", &GutenbergBook::languages),
      field("url", &GutenbergBook::url),
      field("read_url", &GutenbergBook::read_url),
      field("text_url", &GutenbergBook::text_url),
      field("html_url", &GutenbergBook::html_url),
      field("cover_url", &GutenbergBook::cover_url),
      field("in_app", &GutenbergBook::in_app)};
};

template <>
struct Schema<StandardEbook> {
  static constexpr auto fields = std::tuple{
      field("slug", &StandardEbook::slug),
      field("title", &StandardEbook::title),
      field("author", &StandardEbook::author),
      field("summary", &StandardEbook::summary),
      field("url", &StandardEbook::url),
      field("read_url", &StandardEbook::read_url),
      field("html_url", &StandardEbook::html_url),
      field("cover_url", &StandardEbook::cover_url),
      field("in_app", &StandardEbook::in_app)};
};

template <>
struct Schema<BooksResponse> {
  static constexpr auto fields = std::tuple{
      field("query", &BooksResponse::query), field("returned", &BooksResponse::returned),
      field("books", &BooksResponse::books),
      field("standard_ebooks", &BooksResponse::standard_ebooks)};
};

template <>
struct Schema<AudiobookItem> {
  static constexpr auto fields = std::tuple{
      field("id", &AudiobookItem::id),
      field("title", &AudiobookItem::title),
      field("author", &AudiobookItem::author),
      field("language", &AudiobookItem::language),
      field("duration_seconds", &AudiobookItem::duration_seconds),
      field("sections", &AudiobookItem::sections),
      field("url", &AudiobookItem::url),
      field("cover_url", &AudiobookItem::cover_url),
      field("in_app", &AudiobookItem::in_app)};
};

template <>
struct Schema<AudiobooksResponse> {
  static constexpr auto fields = std::tuple{
      field("query", &AudiobooksResponse::query), field("returned", &AudiobooksResponse::returned),
      field("audiobooks", &AudiobooksResponse::audiobooks)};
};

template <>
struct Schema<AudiobookChapter> {
  static constexpr auto fields = std::tuple{
      field("title", &AudiobookChapter::title), field("url", &AudiobookChapter::url),
      field("listen_url", &AudiobookChapter::listen_url), field("mp3", &AudiobookChapter::mp3)};
};

template <>
struct Schema<AudiobookDetail> {
  static constexpr auto fields = std::tuple{
      field("id", &AudiobookDetail::id),
      field("title", &AudiobookDetail::title),
      field("author", &AudiobookDetail::author),
      field("description", &AudiobookDetail::description),
      field("url", &AudiobookDetail::url),
      field("chapters", &AudiobookDetail::chapters),
      field("in_app", &AudiobookDetail::in_app)};
};

template <>
struct Schema<RadioDramaSeries> {
  static constexpr auto fields = std::tuple{
      field("id", &RadioDramaSeries::id),
      field("name", &RadioDramaSeries::name),
      field("years", &RadioDramaSeries::years),
      field("genres", &RadioDramaSeries::genres),
      field("collection", &RadioDramaSeries::collection),
      field("language", &RadioDramaSeries::language),
      field("episodes", &RadioDramaSeries::episodes),
      field("url", &RadioDramaSeries::url),
      field("in_app", &RadioDramaSeries::in_app)};
};

template <>
struct Schema<RadioDramaEpisode> {
  static constexpr auto fields = std::tuple{
      field("id", &RadioDramaEpisode::id),       field("title", &RadioDramaEpisode::title),
      field("series", &RadioDramaEpisode::series), field("aired", &RadioDramaEpisode::aired),
      field("audio", &RadioDramaEpisode::audio), field("url", &RadioDramaEpisode::url),
      field("in_app", &RadioDramaEpisode::in_app)};
};

template <>
struct Schema<RadioDramaResponse> {
  static constexpr auto fields = std::tuple{
      field("query", &RadioDramaResponse::query), field("returned", &RadioDramaResponse::returned),
      field("series", &RadioDramaResponse::series),
      field("episodes", &RadioDramaResponse::episodes)};
};

template <>
struct Schema<MusicRelease> {
  static constexpr auto fields = std::tuple{
      field("id", &MusicRelease::id),
      field("title", &MusicRelease::title),
      field("artist", &MusicRelease::artist),
      field("year", &MusicRelease::year),
      field("licence_url", &MusicRelease::licence_url),
      field("url", &MusicRelease::url),
      field("artwork", &MusicRelease::artwork),
      field("in_app", &MusicRelease::in_app)};
};

template <>
struct Schema<MusicResponse> {
  static constexpr auto fields = std::tuple{field("releases", &MusicResponse::releases)};
};

template <>
struct Schema<MusicTrack> {
  static constexpr auto fields = std::tuple{
      field("title", &MusicTrack::title), field("url", &MusicTrack::url),
      field("stream_url", &MusicTrack::stream_url), field("audio", &MusicTrack::audio),
      field("in_app", &MusicTrack::in_app)};
};

template <>
struct Schema<AlbumDetail> {
  static constexpr auto fields = std::tuple{
      field("id", &AlbumDetail::id),       field("title", &AlbumDetail::title),
      field("artist", &AlbumDetail::artist), field("url", &AlbumDetail::url),
      field("tracks", &AlbumDetail::tracks), field("in_app", &AlbumDetail::in_app)};
};

template <>
struct Schema<ArtWork> {
  static constexpr auto fields = std::tuple{
      field("id", &ArtWork::id),
      field("museum", &ArtWork::museum),
      field("title", &ArtWork::title),
      field("artist", &ArtWork::artist),
      field("date", &ArtWork::date),
      field("medium", &ArtWork::medium),
      field("movement", &ArtWork::movement),
      field("url", &ArtWork::url),
      field("rights", &ArtWork::rights),
      field("rights_url", &ArtWork::rights_url),
      field("image", &ArtWork::image),
      field("large", &ArtWork::large),
      field("in_app", &ArtWork::in_app)};
};

template <>
struct Schema<ArtResponse> {
  static constexpr auto fields = std::tuple{
      field("total", &ArtResponse::total), field("page", &ArtResponse::page),
      field("per_page", &ArtResponse::per_page), field("works", &ArtResponse::works)};
};

template <>
struct Schema<ObjectLicence> {
  static constexpr auto fields =
      std::tuple{field("code", &ObjectLicence::code), field("name", &ObjectLicence::name),
                 field("url", &ObjectLicence::url)};
};

template <>
struct Schema<ObjectFile> {
  static constexpr auto fields =
      std::tuple{field("url", &ObjectFile::url), field("bytes", &ObjectFile::bytes)};
};

template <>
struct Schema<ObjectSize> {
  static constexpr auto fields =
      std::tuple{field("width", &ObjectSize::width), field("height", &ObjectSize::height),
                 field("depth", &ObjectSize::depth)};
};

template <>
struct Schema<ObjectItem> {
  static constexpr auto fields = std::tuple{
      field("id", &ObjectItem::id),
      field("title", &ObjectItem::title),
      field("holder", &ObjectItem::holder),
      field("credit", &ObjectItem::credit),
      field("licence", &ObjectItem::licence),
      field("source_url", &ObjectItem::source_url),
      field("url", &ObjectItem::url),
      field("poster", &ObjectItem::poster),
      field("glb", &ObjectItem::glb),
      field("usdz", &ObjectItem::usdz),
      field("size_m", &ObjectItem::size_m),
      field("placeable", &ObjectItem::placeable),
      field("not_placeable", &ObjectItem::not_placeable),
      field("in_app", &ObjectItem::in_app)};
};

template <>
struct Schema<ObjectsResponse> {
  static constexpr auto fields = std::tuple{
      field("total", &ObjectsResponse::total), field("page", &ObjectsResponse::page),
      field("per_page", &ObjectsResponse::per_page), field("objects", &ObjectsResponse::objects)};
};

template <>
struct Schema<TitlePlay> {
  static constexpr auto fields =
      std::tuple{field("hls", &TitlePlay::hls), field("hdr", &TitlePlay::hdr)};
};

template <>
struct Schema<TitleDetail> {
  static constexpr auto fields = std::tuple{
      field("kind", &TitleDetail::kind),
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

template <>
struct Schema<Profile> {
  static constexpr auto fields = std::tuple{
      field("id", &Profile::id),
      field("name", &Profile::name),
      field("avatar", &Profile::avatar),
      field("tier", &Profile::tier),
      field("tier_label", &Profile::tier_label),
      field("simplified", &Profile::simplified),
      field("search", &Profile::search),
      field("needs_pin", &Profile::needs_pin)};
};

template <>
struct Schema<ProfilesResponse> {
  static constexpr auto fields = std::tuple{
      field("profiles", &ProfilesResponse::profiles),
      field("without_profile", &ProfilesResponse::without_profile),
      field("pin_note", &ProfilesResponse::pin_note)};
};

}  // namespace omb_desktop::json

namespace omb_desktop::client {

static_assert(kDecodeSlack >= simdjson::SIMDJSON_PADDING);

template <class T>
std::expected<T, std::string> decode_record(const std::string& text) {
  auto decoded = text.capacity() - text.size() >= simdjson::SIMDJSON_PADDING
                     ? json::decode_padded<T>(simdjson::padded_string_view(text))
                     : json::decode<T>(text);
  if (!decoded) return std::unexpected(std::move(decoded.error().text));
  return std::move(*decoded);
}

// Every record can be decoded on its own (the tests read each one); the endpoints decode
// the answers.
template std::expected<InApp, std::string> decode_record<InApp>(const std::string&);
template std::expected<Card, std::string> decode_record<Card>(const std::string&);
template std::expected<Rail, std::string> decode_record<Rail>(const std::string&);
template std::expected<HomeResponse, std::string> decode_record<HomeResponse>(const std::string&);
template std::expected<TitlesResponse, std::string> decode_record<TitlesResponse>(const std::string&);
template std::expected<SearchSection, std::string> decode_record<SearchSection>(const std::string&);
template std::expected<SearchResponse, std::string> decode_record<SearchResponse>(const std::string&);
template std::expected<ChannelItem, std::string> decode_record<ChannelItem>(const std::string&);
template std::expected<ScheduleSlot, std::string> decode_record<ScheduleSlot>(const std::string&);
template std::expected<ScheduleChannel, std::string> decode_record<ScheduleChannel>(const std::string&);
template std::expected<ChannelsResponse, std::string> decode_record<ChannelsResponse>(const std::string&);
template std::expected<GutenbergBook, std::string> decode_record<GutenbergBook>(const std::string&);
template std::expected<StandardEbook, std::string> decode_record<StandardEbook>(const std::string&);
template std::expected<BooksResponse, std::string> decode_record<BooksResponse>(const std::string&);
template std::expected<AudiobookItem, std::string> decode_record<AudiobookItem>(const std::string&);
template std::expected<AudiobooksResponse, std::string> decode_record<AudiobooksResponse>(const std::string&);
template std::expected<AudiobookChapter, std::string> decode_record<AudiobookChapter>(const std::string&);
template std::expected<AudiobookDetail, std::string> decode_record<AudiobookDetail>(const std::string&);
template std::expected<RadioDramaSeries, std::string> decode_record<RadioDramaSeries>(const std::string&);
template std::expected<RadioDramaEpisode, std::string> decode_record<RadioDramaEpisode>(const std::string&);
template std::expected<RadioDramaResponse, std::string> decode_record<RadioDramaResponse>(const std::string&);
template std::expected<MusicRelease, std::string> decode_record<MusicRelease>(const std::string&);
template std::expected<MusicResponse, std::string> decode_record<MusicResponse>(const std::string&);
template std::expected<MusicTrack, std::string> decode_record<MusicTrack>(const std::string&);
template std::expected<AlbumDetail, std::string> decode_record<AlbumDetail>(const std::string&);
template std::expected<ArtWork, std::string> decode_record<ArtWork>(const std::string&);
template std::expected<ArtResponse, std::string> decode_record<ArtResponse>(const std::string&);
template std::expected<ObjectLicence, std::string> decode_record<ObjectLicence>(const std::string&);
template std::expected<ObjectFile, std::string> decode_record<ObjectFile>(const std::string&);
template std::expected<ObjectSize, std::string> decode_record<ObjectSize>(const std::string&);
template std::expected<ObjectItem, std::string> decode_record<ObjectItem>(const std::string&);
template std::expected<ObjectsResponse, std::string> decode_record<ObjectsResponse>(const std::string&);
template std::expected<TitlePlay, std::string> decode_record<TitlePlay>(const std::string&);
template std::expected<TitleDetail, std::string> decode_record<TitleDetail>(const std::string&);
template std::expected<Profile, std::string> decode_record<Profile>(const std::string&);
template std::expected<ProfilesResponse, std::string> decode_record<ProfilesResponse>(const std::string&);

}  // namespace omb_desktop::client
