#include "client/api_client.h"

#include "config/default_site.h"
#include "support/recording_server.h"

#include <gtest/gtest.h>

#include <functional>

namespace omb_desktop::client {
namespace {

using testing::RecordingServer;

ApiClient make_client(const std::string& base, std::optional<std::string_view> profile = std::nullopt) {
  auto client = ApiClient::create(base, profile);
  EXPECT_TRUE(client.has_value()) << (client ? "" : client.error().message());
  return std::move(client).value();  // throws, failing the test, when there is none
}

template <class T>
std::optional<ClientError> error_of(const std::expected<T, ClientError>& r) {
  if (r) return std::nullopt;
  return r.error();
}

TEST(ApiClient, NormalisesBaseAddressAndProfile) {
  RecordingServer server;
  server.reply("/api/v1/home", 200, "{}");
  struct Case {
    std::string base;
    std::string stored;
  };
  const std::vector<Case> cases = {
      {"   ", std::string(config::kDefaultSiteUrl)},
      {"", std::string(config::kDefaultSiteUrl)},
      {"  " + server.url() + "///  ", server.url()},
      {server.url() + "/app/", server.url() + "/app"},
      {"HTTP://127.0.0.1:" + std::to_string(server.port()), server.url()},
  };
  for (const auto& c : cases) {
    auto client = ApiClient::create(c.base, std::nullopt);
    ASSERT_TRUE(client.has_value()) << c.base;
    EXPECT_EQ(client->base_url(), c.stored) << c.base;
  }
  // The API paths replace whatever path the base address has.
  for (const std::string& base : {server.url() + "///", server.url() + "/app/"}) {
    auto client = make_client(base);
    ASSERT_TRUE(client.home().has_value());
    EXPECT_EQ(server.last_request().target(), "/api/v1/home") << base;
  }

  auto client = make_client(server.url(), "  kids\t");
  EXPECT_EQ(client.profile(), "kids");
  client.set_profile("   ");
  EXPECT_FALSE(client.profile().has_value());
  client.set_profile(" teen ");
  EXPECT_EQ(client.profile(), "teen");
  client.set_profile(std::nullopt);
  EXPECT_FALSE(client.profile().has_value());
  EXPECT_FALSE(make_client(server.url(), " \n ").profile().has_value());
}

TEST(ApiClient, UnparsableBaseAddressFailsAtConstruction) {
  auto client = ApiClient::create("  http://exa mple.org  ", std::nullopt);
  ASSERT_FALSE(client.has_value());
  const ClientError& e = client.error();
  EXPECT_EQ(e.kind, ClientError::Kind::InvalidUrl);
  EXPECT_EQ(e.url, "http://exa mple.org");
  EXPECT_TRUE(e.message().starts_with("invalid URL 'http://exa mple.org': ")) << e.message();
  EXPECT_EQ(e.causes().size(), 1u);

  EXPECT_EQ(ApiClient::create("no scheme", std::nullopt).error().kind, ClientError::Kind::InvalidUrl);
}

struct Endpoint {
  const char* name;
  std::function<bool(const ApiClient&)> call;  // true when the answer decoded
  std::string target;                           // with profile "kids" and query "the sea"
};

template <class T>
bool ok(const std::expected<T, ClientError>& r) {
  if (!r) ADD_FAILURE() << r.error().message();
  return r.has_value();
}

std::vector<Endpoint> endpoints() {
  const std::string q = "the sea";
  return {
      {"home", [](const ApiClient& c) { return ok(c.home()); }, "/api/v1/home?profile=kids"},
      {"titles", [q](const ApiClient& c) { return ok(c.titles(q)); },
       "/api/v1/titles?q=the+sea&profile=kids"},
      {"channels", [](const ApiClient& c) { return ok(c.channels()); }, "/api/v1/channels?profile=kids"},
      {"books", [q](const ApiClient& c) { return ok(c.books(q)); }, "/api/v1/books?q=the+sea&profile=kids"},
      {"audiobooks", [q](const ApiClient& c) { return ok(c.audiobooks(q)); },
       "/api/v1/audiobooks?q=the+sea&profile=kids"},
      {"radio_drama", [q](const ApiClient& c) { return ok(c.radio_drama(q)); },
       "/api/v1/radio-drama?q=the+sea&profile=kids"},
      {"music", [q](const ApiClient& c) { return ok(c.music(q)); }, "/api/v1/music?q=the+sea&profile=kids"},
      {"art", [q](const ApiClient& c) { return ok(c.art(q)); }, "/api/v1/art?q=the+sea&profile=kids"},
      {"objects", [q](const ApiClient& c) { return ok(c.objects(q)); },
       "/api/v1/objects?q=the+sea&profile=kids"},
      {"search", [q](const ApiClient& c) { return ok(c.search(q)); }, "/api/v1/search?q=the+sea&profile=kids"},
      {"profiles", [](const ApiClient& c) { return ok(c.profiles()); }, "/api/v1/profiles?profile=kids"},
      {"album_detail", [](const ApiClient& c) { return ok(c.album_detail("al-1")); },
       "/api/v1/music/albums/al-1?profile=kids"},
      {"title_detail", [](const ApiClient& c) { return ok(c.title_detail("t 1")); },
       "/api/v1/titles/t%201?profile=kids"},
      {"audiobook_detail", [](const ApiClient& c) { return ok(c.audiobook_detail("42")); },
       "/api/v1/audiobooks/42?profile=kids"},
  };
}

TEST(ApiClient, EveryEndpointSendsItsPathQueryCookieAndNothingElse) {
  RecordingServer server;
  server.reply("/api/v1/*", 200, "{}");
  auto client = make_client(server.url(), "kids");
  for (const auto& e : endpoints()) {
    server.clear_requests();
    ASSERT_TRUE(e.call(client)) << e.name;
    const auto requests = server.requests();
    ASSERT_EQ(requests.size(), 1u) << e.name;
    const auto& r = requests[0];
    EXPECT_EQ(r.method, "GET") << e.name;
    EXPECT_EQ(r.target(), e.target) << e.name;
    EXPECT_EQ(r.header("cookie"), "omb_profile=kids") << e.name;
    EXPECT_EQ(r.header_count("cookie"), 1u) << e.name;
    EXPECT_EQ(r.header("user-agent"), "omb-desktop/0.14.0") << e.name;
    EXPECT_FALSE(r.header("accept-encoding").has_value()) << e.name;
    for (const auto& [name, value] : r.headers) {
      // Only the client library's standard headers besides ours.
      static const std::vector<std::string> allowed = {"host", "user-agent", "accept", "cookie"};
      std::string lower(name);
      for (auto& ch : lower) ch = static_cast<char>(std::tolower(static_cast<unsigned char>(ch)));
      EXPECT_NE(std::find(allowed.begin(), allowed.end(), lower), allowed.end())
          << e.name << " sent " << name << ": " << value;
    }
  }
}

TEST(ApiClient, QueryPairsFollowTheRules) {
  RecordingServer server;
  server.reply("/api/v1/*", 200, "{}");
  auto client = make_client(server.url());
  struct Case {
    std::function<bool()> call;
    std::string target;
  };
  const std::vector<Case> cases = {
      {[&] { return ok(client.objects("  \t ")); }, "/api/v1/objects"},
      {[&] { return ok(client.objects(std::nullopt)); }, "/api/v1/objects"},
      {[&] { return ok(client.objects("")); }, "/api/v1/objects"},
      {[&] { return ok(client.search("   ")); }, "/api/v1/search"},
      {[&] { return ok(client.titles(" the sea ")); }, "/api/v1/titles?q=+the+sea+"},
      {[&] { return ok(client.books("a&b=c/d?\u00E9")); }, "/api/v1/books?q=a%26b%3Dc%2Fd%3F%C3%A9"},
      {[&] { return ok(client.art("*-._~")); }, "/api/v1/art?q=*-._%7E"},
  };
  for (const auto& c : cases) {
    ASSERT_TRUE(c.call());
    const auto r = server.last_request();
    EXPECT_EQ(r.target(), c.target);
    EXPECT_FALSE(r.header("cookie").has_value());
  }

  // The profile comes last, and a change applies to the next request at once.
  client.set_profile("a b&c");
  ASSERT_TRUE(ok(client.music("jazz")));
  EXPECT_EQ(server.last_request().target(), "/api/v1/music?q=jazz&profile=a+b%26c");
  EXPECT_EQ(server.last_request().header("cookie"), "omb_profile=a b&c");
  client.set_profile(std::nullopt);
  ASSERT_TRUE(ok(client.music("jazz")));
  EXPECT_EQ(server.last_request().target(), "/api/v1/music?q=jazz");
  EXPECT_FALSE(server.last_request().header("cookie").has_value());
}

TEST(ApiClient, BuildUrl) {
  auto client = make_client("https://example.org/app/", "kids");
  struct Case {
    std::string path;
    std::vector<QueryPair> pairs;
    std::string href;
  };
  const std::vector<Case> cases = {
      {"/api/v1/home", {}, "https://example.org/api/v1/home?profile=kids"},
      {"/x?a=1", {{"q", "z"}}, "https://example.org/x?a=1&q=z&profile=kids"},
      {"/x?", {{"q", " "}}, "https://example.org/x?profile=kids"},
      {"relative", {}, "https://example.org/relative?profile=kids"},
      {"/x", {{"q", "1"}, {"empty", ""}, {"r", "2"}}, "https://example.org/x?q=1&r=2&profile=kids"},
  };
  for (const auto& c : cases) {
    auto built = client.build_url(c.path, c.pairs);
    ASSERT_TRUE(built.has_value()) << c.path;
    EXPECT_EQ(built->href(), c.href) << c.path;
  }
  client.set_profile(std::nullopt);
  EXPECT_EQ(client.build_url("/x?", {})->href(), "https://example.org/x");
  EXPECT_EQ(client.build_url("/x?a", {})->href(), "https://example.org/x?a");

  auto bad = client.build_url("http://[::1", {});
  ASSERT_FALSE(bad.has_value());
  EXPECT_EQ(bad.error().kind, ClientError::Kind::InvalidUrl);
  EXPECT_EQ(bad.error().url, "http://[::1");
}

TEST(ApiClient, NonSuccessStatusKeepsTheFirst240Characters) {
  RecordingServer server;
  // 1,000 characters of two bytes each, so a cut by bytes would show.
  std::string body;
  for (int i = 0; i < 1000; ++i) body += "\u00E9";
  server.reply("/api/v1/titles", 404, body, "text/plain");
  server.reply("/api/v1/home", 503, "down", "text/plain");
  server.reply("/api/v1/art", 301, "", "text/plain");  // a redirect without a Location
  auto client = make_client(server.url(), "kids");

  auto r = client.titles("x");
  ASSERT_FALSE(r.has_value());
  const ClientError& e = r.error();
  EXPECT_EQ(e.kind, ClientError::Kind::ApiStatus);
  EXPECT_EQ(e.status, 404);
  const std::string url = server.url() + "/api/v1/titles?q=x&profile=kids";
  std::string first;
  for (int i = 0; i < 240; ++i) first += "\u00E9";
  EXPECT_EQ(e.body, first);
  EXPECT_EQ(e.message(), "server returned HTTP 404 for " + url + ": " + first);
  EXPECT_TRUE(e.causes().empty());

  EXPECT_EQ(client.home().error().message(),
            "server returned HTTP 503 for " + server.url() + "/api/v1/home?profile=kids: down");
  EXPECT_EQ(client.art(std::nullopt).error().status, 301);
}

TEST(ApiClient, BadBodiesAreDecodeErrorsNamingTheUrl) {
  RecordingServer server;
  server.reply("/api/v1/home", 200, "");
  server.reply("/api/v1/titles", 200, "[]");
  server.reply("/api/v1/books", 200, R"({"books": [{"id": -1}]})");
  server.reply("/api/v1/music", 200, "{} trailing");
  server.reply("/api/v1/art", 200, R"({"works": [{"title": 5}]})");
  // Bytes that are not UTF-8 are replaced before the JSON is read.
  server.reply("/api/v1/objects", 200, "{\"objects\": [{\"title\": \"\xFF!\"}]}");
  auto client = make_client(server.url());
  const std::string base = server.url();
  struct Case {
    std::optional<ClientError> error;
    std::string url;
  };
  const std::vector<Case> cases = {
      {error_of(client.home()), base + "/api/v1/home"},
      {error_of(client.titles(std::nullopt)), base + "/api/v1/titles"},
      {error_of(client.books(std::nullopt)), base + "/api/v1/books"},
      {error_of(client.music(std::nullopt)), base + "/api/v1/music"},
      {error_of(client.art(std::nullopt)), base + "/api/v1/art"},
  };
  for (const auto& c : cases) {
    ASSERT_TRUE(c.error.has_value());
    EXPECT_EQ(c.error->kind, ClientError::Kind::Decode) << c.url << ": " << c.error->message();
    EXPECT_EQ(c.error->url, c.url);
    EXPECT_TRUE(c.error->message().starts_with("failed to decode JSON from " + c.url + ": "))
        << c.error->message();
    EXPECT_EQ(c.error->causes().size(), 1u);
  }
  auto objects = client.objects(std::nullopt);
  ASSERT_TRUE(objects.has_value()) << objects.error().message();
  EXPECT_EQ(objects->objects.at(0).title, "\uFFFD!");
}

TEST(ApiClient, TransportFailuresAreHttpErrors) {
  int port = 0;
  {
    RecordingServer gone;
    port = gone.port();
  }
  auto client = make_client("http://127.0.0.1:" + std::to_string(port), "kids");
  auto r = client.home();
  ASSERT_FALSE(r.has_value());
  const std::string url = "http://127.0.0.1:" + std::to_string(port) + "/api/v1/home?profile=kids";
  EXPECT_EQ(r.error().kind, ClientError::Kind::Http);
  EXPECT_EQ(r.error().url, url);
  EXPECT_TRUE(r.error().message().starts_with("HTTP request failed for " + url + ": "))
      << r.error().message();
  EXPECT_EQ(r.error().causes().size(), 1u);

  // A time-out, made short for the test.
  RecordingServer slow;
  slow.on("/api/v1/home", [&slow](const httplib::Request&, httplib::Response& res) {
    slow.pause(std::chrono::seconds(10));
    res.set_content("{}", "application/json");
  });
  TransportOptions options;
  options.answer_timeout = std::chrono::milliseconds(300);
  auto impatient = ApiClient::create(slow.url(), std::nullopt, options);
  ASSERT_TRUE(impatient.has_value());
  const auto started = std::chrono::steady_clock::now();
  auto timed_out = impatient->home();
  EXPECT_LT(std::chrono::steady_clock::now() - started, std::chrono::seconds(5));
  ASSERT_FALSE(timed_out.has_value());
  EXPECT_EQ(slow.last_request().header("user-agent"), "omb-desktop/0.14.0");
  EXPECT_EQ(timed_out.error().kind, ClientError::Kind::Http);
  EXPECT_NE(timed_out.error().message().find("timed out"), std::string::npos)
      << timed_out.error().message();
}

TEST(ApiClient, MissingLibcurlIsAnHttpErrorNamingIt) {
  TransportOptions options;
  options.library = "libcurl-not-installed.so.99";
  auto client = ApiClient::create("https://example.org", std::nullopt, options);
  ASSERT_FALSE(client.has_value());
  EXPECT_EQ(client.error().kind, ClientError::Kind::Http);
  EXPECT_EQ(client.error().url, "https://example.org");
  EXPECT_NE(client.error().message().find("libcurl-not-installed.so.99"), std::string::npos)
      << client.error().message();
}

TEST(ApiClient, FetchTextUrl) {
  RecordingServer site;
  RecordingServer books;  // another host
  site.reply("/texts/a.txt", 200, "site text", "text/plain");
  books.reply("/b.txt", 200, "bad \xC3 byte \xF0\x9F\x98\x80 ok", "text/plain; charset=latin1");
  auto client = make_client(site.url(), "kids");

  // An absolute address is fetched as it is, and still carries the cookie.
  const std::string other = "http://localhost:" + std::to_string(books.port()) + "/b.txt";
  auto text = client.fetch_text_url(other);
  ASSERT_TRUE(text.has_value()) << text.error().message();
  EXPECT_EQ(*text, "bad \uFFFD byte \U0001F600 ok");
  EXPECT_EQ(books.last_request().target(), "/b.txt");
  EXPECT_EQ(books.last_request().header("cookie"), "omb_profile=kids");

  // A site path goes to the base address with the profile pair.
  auto relative = client.fetch_text_url("/texts/a.txt");
  ASSERT_TRUE(relative.has_value()) << relative.error().message();
  EXPECT_EQ(*relative, "site text");
  EXPECT_EQ(site.last_request().target(), "/texts/a.txt?profile=kids");
  EXPECT_EQ(site.last_request().header("cookie"), "omb_profile=kids");

  auto bad = client.fetch_text_url("http://[oops/");
  ASSERT_FALSE(bad.has_value());
  EXPECT_EQ(bad.error().kind, ClientError::Kind::InvalidUrl);
  EXPECT_EQ(bad.error().url, "http://[oops/");

  auto missing = client.fetch_text_url(other + "x");
  ASSERT_FALSE(missing.has_value());
  EXPECT_EQ(missing.error().kind, ClientError::Kind::ApiStatus);
  EXPECT_EQ(missing.error().url, other + "x");
}

TEST(ApiClient, FollowsRedirects) {
  RecordingServer texts;
  texts.reply("/final.txt", 200, "the text", "text/plain");
  RecordingServer site;
  site.on("/old", [](const httplib::Request&, httplib::Response& res) { res.set_redirect("/new"); });
  site.reply("/new", 200, "moved here", "text/plain");
  site.on("/away", [&texts](const httplib::Request&, httplib::Response& res) {
    res.set_redirect(texts.url() + "/final.txt", 301);
  });
  auto client = make_client(site.url());
  EXPECT_EQ(client.fetch_text_url("/old").value_or("failed"), "moved here");
  EXPECT_EQ(site.last_request().target(), "/new");
  EXPECT_EQ(client.fetch_text_url(site.url() + "/away").value_or("failed"), "the text");
}

// ---- Opening items ----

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
  server.reply("/api/v1/titles/f2", 200,
               R"({"page": "https://example.org/f2", "in_app": {"plays": true, "text": "Trailer only."}})");
  server.reply("/api/v1/titles/f3", 200, R"({"page": "https://example.org/f3", "play": {"hls": "https://c/x"},
    "in_app": {"plays": false}})");
  server.reply("/api/v1/titles/f4", 200, R"({"page": "p4", "in_app": {"plays": true}})");

  EXPECT_EQ(client.resolve_media_stream(card("film", "f1")).value(),
            Activation(PlayStream{"https://cdn.example.org/f1.m3u8", "https://example.org/f1"}));
  ASSERT_EQ(server.requests().size(), 1u);
  EXPECT_EQ(server.last_request().target(), "/api/v1/titles/f1");

  EXPECT_EQ(client.resolve_media_stream(card("film", "f2")).value(),
            Activation(OpenInBrowser{"https://example.org/f2", "Trailer only."}));
  // The detail's own rights win over the card's.
  EXPECT_EQ(client.resolve_media_stream(card("film", "f3")).value(),
            Activation(OpenInBrowser{"https://example.org/f3", left_to_note()}));
  EXPECT_EQ(client.resolve_media_stream(card("film", "f4")).value(),
            Activation(OpenInBrowser{"p4", opens_on_note()}));
}

TEST_F(ResolveFixture, AlbumTakesTheFirstPlayableTrack) {
  server.reply("/api/v1/music/albums/a1", 200, R"({"url": "https://example.org/a1", "in_app": {"plays": true},
    "tracks": [{"stream_url": "https://s/1.mp3", "in_app": {"plays": false}},
               {"in_app": {"plays": true}},
               {"audio": "https://s/3.mp3", "url": "https://s/3-page", "in_app": {"plays": true}},
               {"stream_url": "https://s/4.mp3", "in_app": {"plays": true}}]})");
  server.reply("/api/v1/music/albums/a2", 200, R"({"url": "https://example.org/a2", "in_app": {"plays": true},
    "tracks": [{"url": "https://s/only-url.mp3", "stream_url": null, "in_app": {"plays": true}}]})");
  server.reply("/api/v1/music/albums/gone", 404, "no such album", "text/plain");

  EXPECT_EQ(client.resolve_media_stream(card("album", "a1")).value(),
            Activation(PlayStream{"https://s/3.mp3", "https://example.org/a1"}));
  EXPECT_EQ(client.resolve_media_stream(card("album", "a2")).value(),
            Activation(PlayStream{"https://s/only-url.mp3", "https://example.org/a2"}));
  auto gone = client.resolve_media_stream(card("album", "gone"));
  ASSERT_FALSE(gone.has_value());
  EXPECT_EQ(gone.error().kind, ClientError::Kind::ApiStatus);
  EXPECT_EQ(gone.error().url, server.url() + "/api/v1/music/albums/gone");
}

TEST_F(ResolveFixture, AudiobookTakesTheFirstChapterWithAnAddress) {
  server.reply("/api/v1/audiobooks/7", 200, R"({"url": "https://example.org/ab7", "in_app": {"plays": true},
    "chapters": [{"title": "Preface"},
                 {"url": "https://a/2", "mp3": "https://a/2.mp3", "listen_url": "https://a/2.listen"},
                 {"mp3": "https://a/3.mp3"}]})");
  server.reply("/api/v1/audiobooks/8", 200, R"({"url": "https://example.org/ab8", "in_app": {"plays": true},
    "chapters": [{"mp3": "", "url": "https://a/ignored"}]})");
  EXPECT_EQ(client.resolve_media_stream(card("audiobook", "7")).value(),
            Activation(PlayStream{"https://a/2.listen", "https://example.org/ab7"}));
  // A present but empty address still counts as present, and then fails the test.
  EXPECT_EQ(client.resolve_media_stream(card("audiobook", "8")).value(),
            Activation(OpenInBrowser{"https://example.org/ab8", opens_on_note()}));
  server.reply("/api/v1/audiobooks/9", 200, "not json");
  EXPECT_EQ(client.resolve_media_stream(card("audiobook", "9")).error().kind, ClientError::Kind::Decode);
}

TEST_F(ResolveFixture, NoRequestWhenTheItemDecidesByItself) {
  CatalogItem with_stream = card("film", "f1");
  with_stream.stream_url = "https://s/own.m3u8";
  EXPECT_EQ(client.resolve_media_stream(with_stream).value(),
            Activation(PlayStream{"https://s/own.m3u8", "https://example.org/card"}));
  EXPECT_EQ(client.resolve_media_stream(card("film", "f1", /*plays=*/false)).value(),
            Activation(OpenInBrowser{"https://example.org/card", left_to_note()}));
  EXPECT_EQ(client.resolve_media_stream(card("art", "w1")).value(),
            Activation(OpenInBrowser{"https://example.org/card", opens_on_note()}));
  // A detail path of no known kind falls back to the item's own fields.
  CatalogItem odd = card("art", "w1");
  odd.detail_path = "/api/v1/other/w1";
  EXPECT_EQ(client.resolve_media_stream(odd).value(),
            Activation(OpenInBrowser{"https://example.org/card", opens_on_note()}));
  // A same-origin http stream is fine for a client of an http site.
  CatalogItem local = card("channel", "c1");
  local.stream_url = server.url() + "/live/c1.m3u8";
  EXPECT_EQ(client.resolve_media_stream(local).value(),
            Activation(PlayStream{server.url() + "/live/c1.m3u8", "https://example.org/card"}));
  EXPECT_TRUE(server.requests().empty());
}

}  // namespace
}  // namespace omb_desktop::client
