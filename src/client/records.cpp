#include "client/records.h"

#include "client/record_schemas.h"
#include "json/decode.h"

namespace omb_desktop::client {

template <class T>
std::expected<T, std::string> decode_record(const std::string& text) {
  return decode_in_place(
      text, [](simdjson::padded_string_view padded) { return json::decode_padded<T>(padded); });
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
