/*
 * Finds the stream that a film, album or audiobook detail offers, and gathers its rights, page and
 * stream into a Detail, either from a decoded record or straight from the JSON text. The text path
 * decodes into local shapes whose fields mirror the answers' keys. Before decoding, bind points
 * the list sinks at the Detail's stream, so the first offered element is copied while it is read.
 * After a successful decode, finish moves the owned fields into the Detail.
 */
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
  // Stops at the first element that offers anything. For example, if an album's first track may
  // not play and its second has only audio, the second track's audio is chosen.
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
// The detail answers' shapes once more (the keys of their records in records.h): the
// fields a Detail takes are owned, the others only viewed, and the lists are sinks that
// keep the first stream offered and nothing else.

namespace {

using json::field;

template <class Element>
struct FirstOffered {
  std::optional<std::string>* stream;
  [[nodiscard]] Element element() const { return {}; }
  // Only the first offer is kept: once stream is set, later elements are ignored even if they
  // offer too. The offer is a view into the text being read, so it is copied into an owned string.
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

// Fields that a Detail does not take, such as kind, synopsis and genres, are views that are
// decoded and then dropped. Only page, play and in_app reach the Detail, and page is owned because
// it is moved there.
struct Title {
  std::string_view kind;
  std::string_view id;
  std::string_view title;
  std::string_view content_type;
  std::string_view synopsis;
  std::uint32_t year = 0;
  std::uint32_t seconds = 0;
  std::string_view rating;
  json::Each<Dropped> genres;
  std::string page;
  bool shown_here = false;
  std::optional<std::string_view> unavailable;
  std::optional<TitlePlay> play;
  InApp in_app;
  static constexpr auto fields = std::tuple{field("kind", &Title::kind),
                                            field("id", &Title::id),
                                            field("title", &Title::title),
                                            field("content_type", &Title::content_type),
                                            field("synopsis", &Title::synopsis),
                                            field("year", &Title::year),
                                            field("seconds", &Title::seconds),
                                            field("rating", &Title::rating),
                                            field("genres", &Title::genres),
                                            field("page", &Title::page),
                                            field("shown_here", &Title::shown_here),
                                            field("unavailable", &Title::unavailable),
                                            field("play", &Title::play),
                                            field("in_app", &Title::in_app)};

  // Title needs no bind: its stream comes from the play block, taken in finish rather than through
  // a sink.
  void bind(Detail&) {}
  void finish(Detail& detail) {
    detail.in_app = std::move(in_app);
    detail.page = std::move(page);
    // When there is no play block, stream stays empty, as chosen_stream gives for a decoded
    // TitleDetail.
    if (play) detail.stream = std::move(play->hls);
  }
};

struct Album {
  std::string_view id;
  std::string_view title;
  std::string_view artist;
  std::string url;
  json::Each<FirstOffered<BasicMusicTrack<std::string_view>>> tracks;
  InApp in_app;
  static constexpr auto fields = std::tuple{
      field("id", &Album::id),   field("title", &Album::title),   field("artist", &Album::artist),
      field("url", &Album::url), field("tracks", &Album::tracks), field("in_app", &Album::in_app)};

  // Must run before decoding: the tracks sink writes the first offered stream straight into
  // detail.stream, so detail has to stay where it is until decoding ends.
  void bind(Detail& detail) { tracks.sink.stream = &detail.stream; }
  void finish(Detail& detail) {
    detail.in_app = std::move(in_app);
    detail.page = std::move(url);
  }
};

struct Audiobook {
  std::uint64_t id = 0;
  std::string_view title;
  std::string_view author;
  std::optional<std::string_view> description;
  std::string url;
  json::Each<FirstOffered<BasicAudiobookChapter<std::string_view>>> chapters;
  InApp in_app;
  static constexpr auto fields =
      std::tuple{field("id", &Audiobook::id),         field("title", &Audiobook::title),
                 field("author", &Audiobook::author), field("description", &Audiobook::description),
                 field("url", &Audiobook::url),       field("chapters", &Audiobook::chapters),
                 field("in_app", &Audiobook::in_app)};

  void bind(Detail& detail) { chapters.sink.stream = &detail.stream; }
  void finish(Detail& detail) {
    detail.in_app = std::move(in_app);
    detail.page = std::move(url);
  }
};

// Each record's shape.
template <class Record>
struct ShapeOf;
template <>
struct ShapeOf<TitleDetail> {
  using type = Title;
};
template <>
struct ShapeOf<AlbumDetail> {
  using type = Album;
};
template <>
struct ShapeOf<AudiobookDetail> {
  using type = Audiobook;
};

template <class Shape>
std::expected<Detail, std::string> read_detail(const std::string& text) {
  // The Detail is made before the shape so that bind can point the sinks at it. On a decode error,
  // finish is skipped and the partly filled detail is dropped.
  Detail detail;
  Shape shape{};
  shape.bind(detail);
  auto decoded = decode_in_place(
      text, [&](simdjson::padded_string_view padded) { return json::decode_into(padded, shape); });
  if (!decoded) return std::unexpected(std::move(decoded.error()));
  shape.finish(detail);
  return detail;
}

}  // namespace

// The shape comes from ShapeOf, so a Record without a ShapeOf specialization does not compile.
template <class Record>
std::expected<Detail, std::string> detail_from_json(const std::string& text) {
  return read_detail<typename ShapeOf<Record>::type>(text);
}

// These explicit instantiations give the three records the header names a definition; any other
// Record has nothing to link against.
template std::expected<Detail, std::string> detail_from_json<TitleDetail>(const std::string&);
template std::expected<Detail, std::string> detail_from_json<AlbumDetail>(const std::string&);
template std::expected<Detail, std::string> detail_from_json<AudiobookDetail>(const std::string&);

}  // namespace omb_desktop::client
