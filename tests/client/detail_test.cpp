/*
 * Checks that the readers which go straight from JSON text to a title, album or audiobook detail
 * agree with decoding the full record and then calling detail_of. When both succeed the details
 * must be equal, and when both fail they must give the same error message. The inputs mix complete
 * answers, nulls, wrong types, duplicate keys, escapes, trailing text, an empty body and unclosed
 * brackets, so the two paths are compared on failures as well as on successes.
 */
#include "client/detail.h"

#include <gtest/gtest.h>

#include <string>

namespace omb_desktop::client {
namespace {

// Read straight from the text, a detail answer gives what its record gives, or fails
// with the same message.
template <class Record>
void expect_as_through_the_record(const std::string& text) {
  const auto record = decode_record<Record>(text);
  const auto direct = detail_from_json<Record>(text);
  // An ASSERT here returns only from this helper, so one mismatched text is reported and the loop
  // in the test goes on to the next text.
  ASSERT_EQ(record.has_value(), direct.has_value()) << text;
  if (record) {
    EXPECT_EQ(detail_of(*record), *direct) << text;
  } else {
    EXPECT_EQ(record.error(), direct.error()) << text;
  }
}

TEST(Detail, StraightFromTheTextAsThroughTheRecord) {
  const std::string titles[] = {
      R"({"kind": "film", "id": "t1", "title": "T", "content_type": "feature", "synopsis": "S\n",
          "year": 1999, "seconds": 60, "rating": "PG", "genres": ["a", "b\u00e9"],
          "page": "https:\/\/o\/t1", "shown_here": true, "unavailable": null,
          "play": {"hls": "https://h/1.m3u8", "hdr": true},
          "in_app": {"plays": true, "basis": "pd", "reason": null, "text": "n"}, "extra": [[{}]]})",
      R"({"play": null, "page": "p"})",
      R"({"genres": ["a", 1]})",
      R"({"page": null})",
      R"({"year": -1})",
      R"({"page": "a", "page": "b"})",
      R"({"play": {"hls": "x"}} x)",
      "",
  };
  for (const auto& text : titles) expect_as_through_the_record<TitleDetail>(text);

  // Tracks put their address under stream_url, url or audio, and they differ in whether they may
  // play, so both paths must agree on which track a detail takes.
  const std::string albums[] = {
      R"({"id": "a", "title": "T", "artist": "A", "url": "https://o/a", "in_app": {"plays": true},
          "tracks": [{"title": "1", "stream_url": "https://s/1", "in_app": {"plays": false}},
                     {"title": "2", "url": "https:\/\/s\/2", "in_app": {"plays": true}},
                     {"title": "3", "audio": "https://s/3", "in_app": {"plays": true}}]})",
      R"({"tracks": [{}, {}, {"audio": "", "in_app": {"plays": true}}]})",
      // A fault after the chosen track still fails the whole answer.
      R"({"tracks": [{"audio": "https://s/1", "in_app": {"plays": true}}, {"title": null}]})",
      R"({"tracks": [{"audio": "https://s/1", "audio": "https://s/2"}]})",
      R"({"tracks": [{"in_app": {"plays": "yes"}}]})",
      R"({"tracks": {}})",
      R"({"url": "u", "tracks": [)",
  };
  for (const auto& text : albums) expect_as_through_the_record<AlbumDetail>(text);

  // Audiobook ids are JSON numbers here, whole in one case and fractional in another, and chapters
  // range from a bare title to a surrogate-pair escape and a number in place of an object.
  const std::string audiobooks[] = {
      R"({"id": 7, "title": "T", "author": "A", "description": null, "url": "https://o/7",
          "in_app": {"plays": true, "text": "t"},
          "chapters": [{"title": "Preface"}, {"url": "https://a/2", "mp3": "https://a/2.mp3"},
                       {"listen_url": "https://a/3"}]})",
      R"({"chapters": [{"mp3": "\ud83d\ude00"}]})",
      R"({"chapters": [{"listen_url": "https://a/1"}, {"mp3": 3}]})",
      R"({"id": 1.5})",
      R"({"chapters": [1]})",
  };
  for (const auto& text : audiobooks) expect_as_through_the_record<AudiobookDetail>(text);
}

}  // namespace
}  // namespace omb_desktop::client
