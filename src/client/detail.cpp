#include "client/detail.h"

#include "client/decode_in_place.h"
#include "json/stream.h"

#include <string_view>
#include <tuple>
#include <utility>

namespace omb_desktop::client {

namespace {

// The stream candidate a track offers, or none (a track whose own rights say no offers
// none); the same for owned and viewed records.
template <class Text>
const std::optional<Text>* offered(const BasicMusicTrack<Text>& track) {
  if (!track.in_app.plays) return nullptr;
  if (track.stream_url) return &track.stream_url;
  if (track.audio) return &track.audio;
  if (track.url) return &track.url;
  return nullptr;
}

template <class Text>
const std::optional<Text>* offered(const BasicAudiobookChapter<Text>& chapter) {
  if (chapter.listen_url) return &chapter.listen_url;
  if (chapter.mp3) return &chapter.mp3;
  if (chapter.url) return &chapter.url;
  return nullptr;
}

template <class Element>
std::optional<std::string> first_offered(const std::vector<Element>& elements) {
  for (const auto& element : elements) {
    if (const auto* stream = offered(element)) return *stream;
  }
  return std::nullopt;
}

}  // namespace

std::optional<std::string> chosen_stream(const TitleDetail& detail) {
  if (!detail.play) return std::nullopt;
  return detail.play->hls;
}

std::optional<std::string> chosen_stream(const AlbumDetail& detail) {
  return first_offered(detail.tracks);
}

std::optional<std::string> chosen_stream(const AudiobookDetail& detail) {
  return first_offered(detail.chapters);
}

Detail detail_of(const TitleDetail& detail) {
  return {detail.in_app, detail.page, chosen_stream(detail)};
}

Detail detail_of(const AlbumDetail& detail) {
  return {detail.in_app, detail.url, chosen_stream(detail)};
}

Detail detail_of(const AudiobookDetail& detail) {
  return {detail.in_app, detail.url, chosen_stream(detail)};
}

// ---- Straight from the JSON text ----
//
// The detail records over viewed texts and sink lists: the fields a Detail takes are owned
// in every form of the records, the others only viewed, and the lists keep the first
// stream offered and nothing else.

namespace {

template <class Element>
struct FirstOffered {
  std::optional<std::string>* stream;
  [[nodiscard]] Element element() const { return {}; }
  void take(const Element& element) const {
    if (*stream) return;
    if (const auto* offer = offered(element)) *stream = std::string(**offer);
  }
};

// A list whose elements are checked and dropped.
struct Dropped {
  [[nodiscard]] std::string_view element() const { return {}; }
  void take(std::string_view) const {}
};

using TitleShape = BasicTitleDetail<std::string_view, json::Each<Dropped>>;
using AlbumShape =
    BasicAlbumDetail<std::string_view, json::Each<FirstOffered<BasicMusicTrack<std::string_view>>>>;
using AudiobookShape =
    BasicAudiobookDetail<std::string_view,
                         json::Each<FirstOffered<BasicAudiobookChapter<std::string_view>>>>;

// Where the lists put what they keep, before reading; what the Detail takes, after.
void bind(TitleShape&, Detail&) {}
void bind(AlbumShape& album, Detail& detail) {
  album.tracks.sink.stream = &detail.stream;
}
void bind(AudiobookShape& book, Detail& detail) {
  book.chapters.sink.stream = &detail.stream;
}

void finish(TitleShape& title, Detail& detail) {
  detail.in_app = std::move(title.in_app);
  detail.page = std::move(title.page);
  if (title.play) detail.stream = std::move(title.play->hls);
}

template <class Shape>
void finish(Shape& shape, Detail& detail) {
  detail.in_app = std::move(shape.in_app);
  detail.page = std::move(shape.url);
}

// Each record's shape.
template <class Record>
struct ShapeOf;
template <>
struct ShapeOf<TitleDetail> {
  using type = TitleShape;
};
template <>
struct ShapeOf<AlbumDetail> {
  using type = AlbumShape;
};
template <>
struct ShapeOf<AudiobookDetail> {
  using type = AudiobookShape;
};

template <class Shape>
std::expected<Detail, std::string> read_detail(const std::string& text) {
  Detail detail;
  Shape shape{};
  bind(shape, detail);
  auto decoded = decode_in_place(
      text, [&](simdjson::padded_string_view padded) { return json::decode_into(padded, shape); });
  if (!decoded) return std::unexpected(std::move(decoded.error()));
  finish(shape, detail);
  return detail;
}

}  // namespace

template <class Record>
std::expected<Detail, std::string> detail_from_json(const std::string& text) {
  return read_detail<typename ShapeOf<Record>::type>(text);
}

template std::expected<Detail, std::string> detail_from_json<TitleDetail>(const std::string&);
template std::expected<Detail, std::string> detail_from_json<AlbumDetail>(const std::string&);
template std::expected<Detail, std::string> detail_from_json<AudiobookDetail>(const std::string&);

}  // namespace omb_desktop::client
