#pragma once
// The detail requests through which the stream of a listed item is looked up (films,
// albums and audiobooks carry none of their own in lists), and what their answers decide
// an opening with: the detail's own rights, its page and the stream it offers.
#include "client/records.h"

#include <cstdint>
#include <expected>
#include <optional>
#include <string>

namespace omb_desktop::client {

enum class DetailKind : std::uint8_t { Title, Album, Audiobook };

struct Detail {
  InApp in_app;
  std::string page;  // a film's `page`, an album's or audiobook's `url`
  std::optional<std::string> stream;
  bool operator==(const Detail&) const = default;
};

// The stream a detail offers. A film: its play block's HLS address. An album: the first
// track whose own rights say it plays and that has any of stream_url, audio, url, taking
// them in that order. An audiobook: the first chapter that has any of listen_url, mp3,
// url, in that order. Presence counts, not content: an empty address is still chosen.
[[nodiscard]] std::optional<std::string> chosen_stream(const TitleDetail& detail);
[[nodiscard]] std::optional<std::string> chosen_stream(const AlbumDetail& detail);
[[nodiscard]] std::optional<std::string> chosen_stream(const AudiobookDetail& detail);

// The detail's rights, page and chosen stream.
[[nodiscard]] Detail detail_of(const TitleDetail& detail);
[[nodiscard]] Detail detail_of(const AlbumDetail& detail);
[[nodiscard]] Detail detail_of(const AudiobookDetail& detail);

// The same Detail straight from the JSON text of a `Record` answer (TitleDetail,
// AlbumDetail or AudiobookDetail), or the error that decode_record<Record> gives, without
// building the record: its lists (tracks, chapters, genres) are read one element at a
// time and nothing of them is kept but the chosen stream. Reads `text` in place when it
// has kDecodeSlack bytes of spare capacity.
template <class Record>
[[nodiscard]] std::expected<Detail, std::string> detail_from_json(const std::string& text);

}  // namespace omb_desktop::client
