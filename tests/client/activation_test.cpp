#include "client/activation.h"

#include "client/api_client.h"
#include "config/default_site.h"
#include "support/recording_server.h"

#include <gtest/gtest.h>

namespace omb_desktop::client {
namespace {

const std::string kOpensOn = "Opens on " + std::string(config::kDefaultSiteHost) + ".";
const std::string kLeftTo = "Left to " + std::string(config::kDefaultSiteHost) + " in the browser.";

TEST(Activation, SafeMediaAddresses) {
  struct Case {
    const char* address;
    const char* base;
    bool safe;
  };
  const Case cases[] = {
      {"https://cdn.elsewhere.example/a.m3u8", "https://ombrevale.org", true},
      {"https://cdn.elsewhere.example/a.m3u8", "not a url", true},
      {"http://localhost:8080/live.m3u8", "http://localhost:8080", true},
      {"http://localhost:8081/live.m3u8", "http://localhost:8080", false},
      {"http://localhost/live.m3u8", "http://localhost:8080", false},
      {"http://localhost/live.m3u8", "http://localhost", true},
      {"http://localhost:80/live.m3u8", "http://localhost", true},
      {"http://other.example/live.m3u8", "http://localhost", false},
      {"http://ombrevale.org/a", "https://ombrevale.org", false},
      {"http://localhost:8080/a", "not a url", false},
      {"/live/x.m3u8", "http://localhost:8080", false},
      {"", "http://localhost:8080", false},
      {"ftp://host/a", "ftp://host/base", true},
      {"ftp://host/a", "ftp://other/base", false},
      {"rtmp://host/a", "rtmp://host", true},
      {"rtmp://host:1/a", "rtmp://host", false},
      {"file:///etc/passwd", "http://localhost", false},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(is_safe_media_url(c.address, c.base), c.safe) << c.address << " on " << c.base;
  }
}

const std::string kPage = "https://ombrevale.org/p/x";

CatalogItem item(bool plays, std::string text = "") {
  CatalogItem i;
  i.id = std::string(1, 'x');
  i.page = kPage;
  i.in_app.plays = plays;
  i.in_app.text = std::move(text);
  return i;
}

TEST(Activation, DecisionTable) {
  const std::string base = "http://localhost:8080";
  const std::string& page = kPage;
  struct Case {
    const char* what;
    CatalogItem item;
    Activation expected;
  };
  auto with = [](CatalogItem i, auto change) {
    change(i);
    return i;
  };
  const std::vector<Case> cases = {
      {"no rights, safe stream",
       with(item(false), [](auto& i) { i.stream_url = "https://s/a.m3u8"; }),
       OpenInBrowser{page, kLeftTo}},
      {"no rights, own note", with(item(false, "Only on the site."), [](auto&) {}),
       OpenInBrowser{page, "Only on the site."}},
      {"plays, nothing to play", item(true), OpenInBrowser{page, kOpensOn}},
      {"plays, nothing to play, own note", item(true, "See the site."),
       OpenInBrowser{page, "See the site."}},
      {"https stream", with(item(true), [](auto& i) { i.stream_url = "https://s/a.m3u8"; }),
       PlayStream{"https://s/a.m3u8", page}},
      {"http stream elsewhere", with(item(true), [](auto& i) { i.stream_url = "http://s/a.m3u8"; }),
       OpenInBrowser{page, kOpensOn}},
      {"http stream on the base",
       with(item(true), [](auto& i) { i.stream_url = "http://localhost:8080/a.m3u8"; }),
       PlayStream{"http://localhost:8080/a.m3u8", page}},
      // What is played or read is the address as the parser read it when it was tested:
      // a player reading the raw text could find evil.example as its host.
      {"stream as tested",
       with(item(true),
            [](auto& i) { i.stream_url = R"(http://localhost:8080\@evil.example/x.m3u8)"; }),
       PlayStream{"http://localhost:8080/@evil.example/x.m3u8", page}},
      {"https stream written out",
       with(item(true), [](auto& i) { i.stream_url = "HTTPS://S:443/a b.m3u8"; }),
       PlayStream{"https://s/a%20b.m3u8", page}},
      {"text as tested", with(item(true), [](auto& i) { i.text_url = R"(https://t\84.txt)"; }),
       ReadText{"gutenberg", "x", "https://t/84.txt", false}},
      {"relative stream", with(item(true), [](auto& i) { i.stream_url = "/live/x.m3u8"; }),
       OpenInBrowser{page, kOpensOn}},
      {"empty stream", with(item(true), [](auto& i) { i.stream_url = ""; }),
       OpenInBrowser{page, kOpensOn}},
      {"gutenberg text", with(item(true), [](auto& i) { i.text_url = "https://t/84.txt"; }),
       ReadText{"gutenberg", "x", "https://t/84.txt", false}},
      {"standard ebooks text",
       with(item(true),
            [](auto& i) {
              i.text_url = "https://se/b.html";
              i.text_is_html = true;
            }),
       ReadText{"standard-ebooks", "x", "https://se/b.html", true}},
      {"standard ebooks without text", with(item(true), [](auto& i) { i.text_is_html = true; }),
       OpenInBrowser{page, kOpensOn}},
      {"relative text",
       with(item(true), [](auto& i) { i.text_url = "/api/books/gutenberg/1/text"; }),
       OpenInBrowser{page, kOpensOn}},
      {"text wins over stream",
       with(item(true),
            [](auto& i) {
              i.text_url = "https://t/1.txt";
              i.stream_url = "https://s/1";
            }),
       ReadText{"gutenberg", "x", "https://t/1.txt", false}},
      {"unsafe text falls to stream",
       with(item(true),
            [](auto& i) {
              i.text_url = "http://t/1.txt";
              i.stream_url = "https://s/1";
            }),
       PlayStream{"https://s/1", page}},
      {"no rights, safe text", with(item(false), [](auto& i) { i.text_url = "https://t/1.txt"; }),
       OpenInBrowser{page, kLeftTo}},
      {"basis and reason play no part",
       with(item(false),
            [](auto& i) {
              i.in_app.basis = "public-domain";
              i.in_app.reason = "ok";
            }),
       OpenInBrowser{page, kLeftTo}},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(resolve_activation(c.item, base), c.expected) << c.what;
  }
}

TEST(Activation, OnlyPlayableItemsWithoutAddressesLookTheirDetailUp) {
  auto with = [](CatalogItem i, auto change) {
    change(i);
    return i;
  };
  CatalogItem film;
  film.in_app.plays = true;
  film.detail = DetailKind::Title;
  EXPECT_EQ(detail_to_look_up(film), DetailKind::Title);
  EXPECT_EQ(detail_to_look_up(with(film, [](auto& i) { i.detail = DetailKind::Album; })),
            DetailKind::Album);
  EXPECT_EQ(detail_to_look_up(with(film, [](auto& i) { i.in_app.plays = false; })), std::nullopt);
  EXPECT_EQ(detail_to_look_up(with(film, [](auto& i) { i.stream_url = ""; })), std::nullopt);
  EXPECT_EQ(detail_to_look_up(with(film, [](auto& i) { i.text_url = "https://t/1.txt"; })),
            std::nullopt);
  EXPECT_EQ(detail_to_look_up(with(film, [](auto& i) { i.detail = std::nullopt; })), std::nullopt);
}

template <class Record>
Record parse(std::string_view json) {
  auto decoded = decode_record<Record>(std::string(json));
  EXPECT_TRUE(decoded.has_value()) << json;
  return decoded.value_or(Record{});
}

// The stream chosen from the record, and the one read straight from the text.
template <class Record>
std::pair<std::optional<std::string>, std::optional<std::string>> chosen(std::string_view json) {
  const auto streamed = detail_from_json<Record>(std::string(json));
  EXPECT_TRUE(streamed.has_value()) << json;
  return {chosen_stream(parse<Record>(json)), streamed ? streamed->stream : "(not read)"};
}

TEST(Activation, ChosenStreamOfEachDetail) {
  struct Case {
    const char* what;
    std::pair<std::optional<std::string>, std::optional<std::string>> chosen;
    std::optional<std::string> expected;
  };
  const Case cases[] = {
      {"film: the play block's HLS",
       chosen<TitleDetail>(R"({"play": {"hls": "https://h/1.m3u8"}})"), "https://h/1.m3u8"},
      {"film without play", chosen<TitleDetail>(R"({"page": "p"})"), std::nullopt},
      {"album: tracks that may not play are skipped, then stream_url, audio, url",
       chosen<AlbumDetail>(R"({"tracks": [
         {"stream_url": "https://s/1", "in_app": {"plays": false}},
         {"in_app": {"plays": true}},
         {"url": "https://s/3-page", "audio": "https://s/3.mp3", "in_app": {"plays": true}},
         {"stream_url": "https://s/4", "in_app": {"plays": true}}]})"),
       "https://s/3.mp3"},
      {"album: stream_url before audio",
       chosen<AlbumDetail>(
           R"({"tracks": [{"audio": "https://s/a", "stream_url": "https://s/s", "in_app": {"plays": true}}]})"),
       "https://s/s"},
      {"album: escapes in the chosen address",
       chosen<AlbumDetail>(
           R"({"tracks": [{"audio": "https:\/\/s\/\u00e9", "in_app": {"plays": true}}, {"audio": "x"}]})"),
       "https://s/\u00e9"},
      {"album without a playable track",
       chosen<AlbumDetail>(
           R"({"tracks": [{"stream_url": "https://s/1", "in_app": {"plays": false}}]})"),
       std::nullopt},
      {"audiobook: chapters without an address are skipped, then listen_url, mp3, url",
       chosen<AudiobookDetail>(R"({"chapters": [{"title": "Preface"},
         {"url": "https://a/2", "mp3": "https://a/2.mp3"}, {"listen_url": "https://a/3"}]})"),
       "https://a/2.mp3"},
      {"audiobook: an empty address still counts",
       chosen<AudiobookDetail>(R"({"chapters": [{"mp3": "", "url": "https://a/1"}]})"), ""},
      {"audiobook without chapters", chosen<AudiobookDetail>("{}"), std::nullopt},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(c.chosen.first, c.expected) << c.what;
    EXPECT_EQ(c.chosen.second, c.expected) << c.what << ", straight from the text";
  }
}

TEST(Activation, DetailDecidesWithItsOwnRightsAndPage) {
  const std::string base = "https://ombrevale.org";
  TitleDetail film = parse<TitleDetail>(
      R"({"page": "https://example.org/f", "url": "ignored", "play": {"hls": "https://h/f.m3u8"}, "in_app": {"plays": true}})");
  EXPECT_EQ(resolve_activation(detail_of(film), base),
            Activation(PlayStream{"https://h/f.m3u8", "https://example.org/f"}));
  film.in_app.plays = false;
  EXPECT_EQ(resolve_activation(detail_of(film), base),
            Activation(OpenInBrowser{"https://example.org/f", kLeftTo}));
  const AlbumDetail album = parse<AlbumDetail>(
      R"({"url": "https://example.org/a", "in_app": {"plays": true}, "tracks": [{"url": "http://elsewhere/1", "in_app": {"plays": true}}]})");
  EXPECT_EQ(resolve_activation(detail_of(album), base),
            Activation(OpenInBrowser{"https://example.org/a", kOpensOn}));
  const AudiobookDetail book = parse<AudiobookDetail>(
      R"({"url": "https://example.org/b", "in_app": {"plays": true, "text": "Chapters only."}})");
  EXPECT_EQ(resolve_activation(detail_of(book), base),
            Activation(OpenInBrowser{"https://example.org/b", "Chapters only."}));
}

TEST(Activation, NotesNameTheDefaultSiteWhateverTheBase) {
  EXPECT_EQ(enforce_in_app(InApp{}, "p", std::nullopt, std::nullopt, "http://127.0.0.1:9"),
            Activation(OpenInBrowser{"p", kLeftTo}));
  EXPECT_EQ(opens_on_note(), kOpensOn);
  EXPECT_EQ(left_to_note(), kLeftTo);
}

// ---- With the detail looked up on the site ----

using testing::RecordingServer;

ApiClient make_client(const std::string& base) {
  auto client = ApiClient::create(base, std::nullopt);
  EXPECT_TRUE(client.has_value()) << (client ? "" : client.error().message());
  return std::move(client).value();  // throws, failing the test, when there is none
}

struct ResolveFixture : ::testing::Test {
  RecordingServer server;
  ApiClient client = make_client(server.url());

  CatalogItem card(std::string kind, std::string id, bool plays = true) {
    Card c;
    c.kind = std::move(kind);
    c.id = std::move(id);
    c.page = "https://example.org/card";
    c.in_app.plays = plays;
    return from_card("Home", std::move(c));
  }
};

TEST_F(ResolveFixture, FilmLooksUpItsStreamWithOneRequest) {
  server.reply("/api/v1/titles/f1", 200, R"({"page": "https://example.org/f1",
    "play": {"hls": "https://cdn.example.org/f1.m3u8"}, "in_app": {"plays": true}})");
  server.reply(
      "/api/v1/titles/f2", 200,
      R"({"page": "https://example.org/f2", "in_app": {"plays": true, "text": "Trailer only."}})");
  server.reply("/api/v1/titles/f3", 200,
               R"({"page": "https://example.org/f3", "play": {"hls": "https://c/x"},
    "in_app": {"plays": false}})");
  server.reply("/api/v1/titles/f4", 200, R"({"page": "p4", "in_app": {"plays": true}})");

  EXPECT_EQ(resolve_activation(client, card("film", "f1")).value(),
            Activation(PlayStream{"https://cdn.example.org/f1.m3u8", "https://example.org/f1"}));
  ASSERT_EQ(server.requests().size(), 1u);
  EXPECT_EQ(server.last_request().target(), "/api/v1/titles/f1");

  EXPECT_EQ(resolve_activation(client, card("film", "f2")).value(),
            Activation(OpenInBrowser{"https://example.org/f2", "Trailer only."}));
  // The detail's own rights win over the card's.
  EXPECT_EQ(resolve_activation(client, card("film", "f3")).value(),
            Activation(OpenInBrowser{"https://example.org/f3", left_to_note()}));
  EXPECT_EQ(resolve_activation(client, card("film", "f4")).value(),
            Activation(OpenInBrowser{"p4", opens_on_note()}));
}

TEST_F(ResolveFixture, AlbumTakesTheFirstPlayableTrack) {
  server.reply("/api/v1/music/albums/a1", 200,
               R"({"url": "https://example.org/a1", "in_app": {"plays": true},
    "tracks": [{"stream_url": "https://s/1.mp3", "in_app": {"plays": false}},
               {"in_app": {"plays": true}},
               {"audio": "https://s/3.mp3", "url": "https://s/3-page", "in_app": {"plays": true}},
               {"stream_url": "https://s/4.mp3", "in_app": {"plays": true}}]})");
  server.reply("/api/v1/music/albums/a2", 200,
               R"({"url": "https://example.org/a2", "in_app": {"plays": true},
    "tracks": [{"url": "https://s/only-url.mp3", "stream_url": null, "in_app": {"plays": true}}]})");
  server.reply("/api/v1/music/albums/gone", 404, "no such album", "text/plain");

  EXPECT_EQ(resolve_activation(client, card("album", "a1")).value(),
            Activation(PlayStream{"https://s/3.mp3", "https://example.org/a1"}));
  EXPECT_EQ(resolve_activation(client, card("album", "a2")).value(),
            Activation(PlayStream{"https://s/only-url.mp3", "https://example.org/a2"}));
  auto gone = resolve_activation(client, card("album", "gone"));
  ASSERT_FALSE(gone.has_value());
  EXPECT_EQ(gone.error().kind, ClientError::Kind::ApiStatus);
  EXPECT_EQ(gone.error().url, server.url() + "/api/v1/music/albums/gone");
}

TEST_F(ResolveFixture, AudiobookTakesTheFirstChapterWithAnAddress) {
  server.reply("/api/v1/audiobooks/7", 200,
               R"({"url": "https://example.org/ab7", "in_app": {"plays": true},
    "chapters": [{"title": "Preface"},
                 {"url": "https://a/2", "mp3": "https://a/2.mp3", "listen_url": "https://a/2.listen"},
                 {"mp3": "https://a/3.mp3"}]})");
  server.reply("/api/v1/audiobooks/8", 200,
               R"({"url": "https://example.org/ab8", "in_app": {"plays": true},
    "chapters": [{"mp3": "", "url": "https://a/ignored"}]})");
  EXPECT_EQ(resolve_activation(client, card("audiobook", "7")).value(),
            Activation(PlayStream{"https://a/2.listen", "https://example.org/ab7"}));
  // A present but empty address still counts as present, and then fails the test.
  EXPECT_EQ(resolve_activation(client, card("audiobook", "8")).value(),
            Activation(OpenInBrowser{"https://example.org/ab8", opens_on_note()}));
  server.reply("/api/v1/audiobooks/9", 200, "not json");
  EXPECT_EQ(resolve_activation(client, card("audiobook", "9")).error().kind,
            ClientError::Kind::Decode);
}

TEST_F(ResolveFixture, NoRequestWhenTheItemDecidesByItself) {
  CatalogItem with_stream = card("film", "f1");
  with_stream.stream_url = "https://s/own.m3u8";
  EXPECT_EQ(resolve_activation(client, with_stream).value(),
            Activation(PlayStream{"https://s/own.m3u8", "https://example.org/card"}));
  EXPECT_EQ(resolve_activation(client, card("film", "f1", /*plays=*/false)).value(),
            Activation(OpenInBrowser{"https://example.org/card", left_to_note()}));
  EXPECT_EQ(resolve_activation(client, card("art", "w1")).value(),
            Activation(OpenInBrowser{"https://example.org/card", opens_on_note()}));
  // A same-origin http stream is fine for a client of an http site.
  CatalogItem local = card("channel", "c1");
  local.stream_url = server.url() + "/live/c1.m3u8";
  EXPECT_EQ(resolve_activation(client, local).value(),
            Activation(PlayStream{server.url() + "/live/c1.m3u8", "https://example.org/card"}));
  EXPECT_TRUE(server.requests().empty());
}

}  // namespace
}  // namespace omb_desktop::client
