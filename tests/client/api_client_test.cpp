#include "client/api_client.h"

#include "config/default_site.h"
#include "support/recording_server.h"

#include <gtest/gtest.h>

#include <functional>

namespace omb_desktop::client {
namespace {

using testing::RecordingServer;

ApiClient make_client(const std::string& base,
                      std::optional<std::string_view> profile = std::nullopt) {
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
    ASSERT_TRUE(client.section_items(Section::Home, std::nullopt).has_value());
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

  EXPECT_EQ(ApiClient::create("no scheme", std::nullopt).error().kind,
            ClientError::Kind::InvalidUrl);
}

struct Endpoint {
  const char* name;
  std::function<bool(const ApiClient&)> call;  // true when the answer decoded
  std::string target;                          // with profile "kids" and query "the sea"
};

template <class T>
bool ok(const std::expected<T, ClientError>& r) {
  if (!r) ADD_FAILURE() << r.error().message();
  return r.has_value();
}

std::vector<Endpoint> endpoints() {
  const std::string q = "the sea";
  return {
      // Sections that take no query never send one.
      {"home", [q](const ApiClient& c) { return ok(c.section_items(Section::Home, q)); },
       "/api/v1/home?profile=kids"},
      {"titles", [q](const ApiClient& c) { return ok(c.section_items(Section::Films, q)); },
       "/api/v1/titles?q=the+sea&profile=kids"},
      {"channels", [q](const ApiClient& c) { return ok(c.section_items(Section::Channels, q)); },
       "/api/v1/channels?profile=kids"},
      {"books", [q](const ApiClient& c) { return ok(c.section_items(Section::Books, q)); },
       "/api/v1/books?q=the+sea&profile=kids"},
      {"audiobooks",
       [q](const ApiClient& c) { return ok(c.section_items(Section::Audiobooks, q)); },
       "/api/v1/audiobooks?q=the+sea&profile=kids"},
      {"radio_drama",
       [q](const ApiClient& c) { return ok(c.section_items(Section::RadioDrama, q)); },
       "/api/v1/radio-drama?q=the+sea&profile=kids"},
      {"music", [q](const ApiClient& c) { return ok(c.section_items(Section::Music, q)); },
       "/api/v1/music?q=the+sea&profile=kids"},
      {"art", [q](const ApiClient& c) { return ok(c.section_items(Section::Art, q)); },
       "/api/v1/art?q=the+sea&profile=kids"},
      {"objects", [q](const ApiClient& c) { return ok(c.section_items(Section::Objects, q)); },
       "/api/v1/objects?q=the+sea&profile=kids"},
      {"search", [q](const ApiClient& c) { return ok(c.section_items(Section::Search, q)); },
       "/api/v1/search?q=the+sea&profile=kids"},
      {"profiles", [](const ApiClient& c) { return ok(c.profiles()); },
       "/api/v1/profiles?profile=kids"},
      {"album_detail", [](const ApiClient& c) { return ok(c.detail(DetailKind::Album, "al-1")); },
       "/api/v1/music/albums/al-1?profile=kids"},
      {"title_detail", [](const ApiClient& c) { return ok(c.detail(DetailKind::Title, "t 1")); },
       "/api/v1/titles/t%201?profile=kids"},
      {"audiobook_detail",
       [](const ApiClient& c) { return ok(c.detail(DetailKind::Audiobook, "42")); },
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
      // Only the client library's standard headers besides ours (WinHTTP adds
      // "Connection: Keep-Alive" to HTTP/1.1 requests; libcurl leaves it implied).
      static const std::vector<std::string> allowed = {"host", "user-agent", "accept", "cookie",
                                                       "connection"};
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
      {[&] { return ok(client.section_items(Section::Objects, "  \t ")); }, "/api/v1/objects"},
      {[&] { return ok(client.section_items(Section::Objects, std::nullopt)); }, "/api/v1/objects"},
      {[&] { return ok(client.section_items(Section::Objects, "")); }, "/api/v1/objects"},
      {[&] { return ok(client.section_items(Section::Search, "   ")); }, "/api/v1/search"},
      {[&] { return ok(client.section_items(Section::Films, " the sea ")); },
       "/api/v1/titles?q=+the+sea+"},
      {[&] { return ok(client.section_items(Section::Books, "a&b=c/d?\u00E9")); },
       "/api/v1/books?q=a%26b%3Dc%2Fd%3F%C3%A9"},
      {[&] { return ok(client.section_items(Section::Art, "*-._~")); }, "/api/v1/art?q=*-._%7E"},
  };
  for (const auto& c : cases) {
    ASSERT_TRUE(c.call());
    const auto r = server.last_request();
    EXPECT_EQ(r.target(), c.target);
    EXPECT_FALSE(r.header("cookie").has_value());
  }

  // The profile comes last, and a change applies to the next request at once.
  client.set_profile("a b&c");
  ASSERT_TRUE(ok(client.section_items(Section::Music, "jazz")));
  EXPECT_EQ(server.last_request().target(), "/api/v1/music?q=jazz&profile=a+b%26c");
  EXPECT_EQ(server.last_request().header("cookie"), "omb_profile=a b&c");
  client.set_profile(std::nullopt);
  ASSERT_TRUE(ok(client.section_items(Section::Music, "jazz")));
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

  auto r = client.section_items(Section::Films, "x");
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

  EXPECT_EQ(client.section_items(Section::Home, std::nullopt).error().message(),
            "server returned HTTP 503 for " + server.url() + "/api/v1/home?profile=kids: down");
  EXPECT_EQ(client.section_items(Section::Art, std::nullopt).error().status, 301);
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
      {error_of(client.section_items(Section::Home, std::nullopt)), base + "/api/v1/home"},
      {error_of(client.section_items(Section::Films, std::nullopt)), base + "/api/v1/titles"},
      {error_of(client.section_items(Section::Books, std::nullopt)), base + "/api/v1/books"},
      {error_of(client.section_items(Section::Music, std::nullopt)), base + "/api/v1/music"},
      {error_of(client.section_items(Section::Art, std::nullopt)), base + "/api/v1/art"},
  };
  for (const auto& c : cases) {
    ASSERT_TRUE(c.error.has_value());
    EXPECT_EQ(c.error->kind, ClientError::Kind::Decode) << c.url << ": " << c.error->message();
    EXPECT_EQ(c.error->url, c.url);
    EXPECT_TRUE(c.error->message().starts_with("failed to decode JSON from " + c.url + ": "))
        << c.error->message();
    EXPECT_EQ(c.error->causes().size(), 1u);
  }
  auto objects = client.section_items(Section::Objects, std::nullopt);
  ASSERT_TRUE(objects.has_value()) << objects.error().message();
  ASSERT_EQ(objects->size(), 1u);
  EXPECT_EQ((*objects)[0].title, "\uFFFD!");
}

TEST(ApiClient, TransportFailuresAreHttpErrors) {
  int port = 0;
  {
    RecordingServer gone;
    port = gone.port();
  }
  auto client = make_client("http://127.0.0.1:" + std::to_string(port), "kids");
  auto r = client.section_items(Section::Home, std::nullopt);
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
  auto timed_out = impatient->section_items(Section::Home, std::nullopt);
  EXPECT_LT(std::chrono::steady_clock::now() - started, std::chrono::seconds(5));
  ASSERT_FALSE(timed_out.has_value());
  EXPECT_EQ(slow.last_request().header("user-agent"), "omb-desktop/0.14.0");
  EXPECT_EQ(timed_out.error().kind, ClientError::Kind::Http);
  EXPECT_NE(timed_out.error().message().find("timed out"), std::string::npos)
      << timed_out.error().message();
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
  site.on("/old",
          [](const httplib::Request&, httplib::Response& res) { res.set_redirect("/new"); });
  site.reply("/new", 200, "moved here", "text/plain");
  site.on("/away", [&texts](const httplib::Request&, httplib::Response& res) {
    res.set_redirect(texts.url() + "/final.txt", 301);
  });
  auto client = make_client(site.url());
  EXPECT_EQ(client.fetch_text_url("/old").value_or("failed"), "moved here");
  EXPECT_EQ(site.last_request().target(), "/new");
  EXPECT_EQ(client.fetch_text_url(site.url() + "/away").value_or("failed"), "the text");
}

}  // namespace
}  // namespace omb_desktop::client
