/*
 * Tests the live catalogue backend against a local recording server, reading back the request
 * targets and headers each call produced. A backend is built from an API client for the server's
 * address, and each test sets the server's replies before calling the backend. The tests check
 * which endpoint each tab loads and how its query is trimmed and encoded. They also check that
 * HTTP errors reach the caller with their kind, status and body, that the chosen profile travels
 * as a query parameter and a cookie, and that book text loses its markup only when asked.
 */
#include "tui/live_backend.h"

#include "support/recording_server.h"

#include <gtest/gtest.h>

#include <string>

namespace omb_desktop::tui {
namespace {

using testing::RecordingServer;

// Builds the client with no profile, so requests carry neither a profile parameter nor a cookie
// until the test sets one.
LiveCatalogueBackend backend_for(const RecordingServer& server) {
  auto client = client::ApiClient::create(server.url(), std::nullopt);
  EXPECT_TRUE(client.has_value());
  return LiveCatalogueBackend(std::move(client).value());
}

TEST(LiveCatalogueBackend, LoadsEachSectionFromItsEndpoint) {
  RecordingServer server;
  // The pattern answers every other catalogue endpoint with an empty object; the titles endpoint
  // gets its own reply, which the films check at the end depends on.
  server.reply("/api/v1/.*", 200, "{}");
  server.reply("/api/v1/titles", 200,
               R"({"titles": [{"kind": "film", "id": "7", "title": "Metropolis", "page": "/watch/7"}]})");
  auto backend = backend_for(server);
  struct Case {
    TabKind tab;
    std::string query;
    std::string target;  // empty: no request at all
  };
  // Home, Films, Channels and Art send no query whatever is typed. Other queries are trimmed and
  // left out when blank, with spaces as "+" and UTF-8 bytes and "&" percent-encoded, so "café &
  // co" becomes "caf%C3%A9+%26+co". A blank search sends nothing yet still succeeds.
  const Case cases[] = {
      {TabKind::Home, " sea ", "/api/v1/home"},
      {TabKind::Films, "", "/api/v1/titles"},
      {TabKind::Channels, "sea", "/api/v1/channels"},
      {TabKind::Books, "  the sea\t", "/api/v1/books?q=the+sea"},
      {TabKind::Audiobooks, "sea", "/api/v1/audiobooks?q=sea"},
      {TabKind::RadioDrama, "sea", "/api/v1/radio-drama?q=sea"},
      {TabKind::Music, "sea", "/api/v1/music?q=sea"},
      {TabKind::Art, "   ", "/api/v1/art"},
      {TabKind::Objects, "sea", "/api/v1/objects?q=sea"},
      {TabKind::Search, "caf\u00e9 & co", "/api/v1/search?q=caf%C3%A9+%26+co"},
      {TabKind::Search, "  ", ""},
      {TabKind::Search, "", ""},
  };
  for (const auto& c : cases) {
    // Cleared before each case, so the count of one request belongs to that case alone.
    server.clear_requests();
    auto items = backend.load_tab(c.tab, c.query);
    ASSERT_TRUE(items.has_value()) << label(c.tab) << ": " << items.error().message();
    const auto requests = server.requests();
    if (c.target.empty()) {
      EXPECT_TRUE(requests.empty()) << label(c.tab);
    } else {
      ASSERT_EQ(requests.size(), 1u) << label(c.tab);
      EXPECT_EQ(requests[0].target(), c.target);
    }
  }
  auto films = backend.load_tab(TabKind::Films, "");
  ASSERT_TRUE(films.has_value());
  ASSERT_EQ(films->size(), 1u);
  EXPECT_EQ((*films)[0].title, "Metropolis");
  // Items carry the label of the tab they came from.
  EXPECT_EQ((*films)[0].section, "Films");
}

TEST(LiveCatalogueBackend, PassesErrorsOnAndSendsTheChosenProfile) {
  RecordingServer server;
  server.reply("/api/v1/home", 500, "database down");
  server.reply("/api/v1/profiles", 200,
               R"({"profiles": [{"id": "kids", "name": "Kids", "tier_label": "Under 12"}],
                   "without_profile": "Adults", "pin_note": "Ask a parent."})");
  auto backend = backend_for(server);
  auto home = backend.load_tab(TabKind::Home, "");
  ASSERT_FALSE(home.has_value());
  // A 500 reply is an error of kind ApiStatus that keeps the server's body as it was sent.
  EXPECT_EQ(home.error().kind, client::ClientError::Kind::ApiStatus);
  EXPECT_EQ(home.error().body, "database down");

  // " kids " is trimmed to "kids" before it reaches the query and the cookie.
  backend.set_profile(std::string(" kids "));
  auto profiles = backend.load_profiles();
  ASSERT_TRUE(profiles.has_value());
  ASSERT_EQ(profiles->size(), 1u);
  EXPECT_EQ((*profiles)[0].tier_label, "Under 12");
  EXPECT_EQ(server.last_request().target(), "/api/v1/profiles?profile=kids");
  EXPECT_EQ(server.last_request().header("cookie"), "omb_profile=kids");
  EXPECT_EQ(backend.client().profile(), "kids");

  // Clearing the profile removes both the parameter and the cookie from later requests.
  backend.set_profile(std::nullopt);
  (void)backend.load_profiles();
  EXPECT_EQ(server.last_request().target(), "/api/v1/profiles");
  EXPECT_EQ(server.last_request().header("cookie"), std::nullopt);
}

TEST(LiveCatalogueBackend, StripsMarkupOnlyWhenAsked) {
  RecordingServer server;
  server.reply("/texts/1.html", 200, "<p>Call me &amp;lt;Ishmael&amp;gt;.</p>", "text/html");
  auto backend = backend_for(server);
  // An absolute address and a path relative to the server both reach the same text.
  auto stripped = backend.load_book_text(server.url() + "/texts/1.html", true);
  ASSERT_TRUE(stripped.has_value());
  // Each tag becomes a space, and the doubly escaped entities end as plain angle brackets.
  EXPECT_EQ(*stripped, " Call me <Ishmael>. ");
  auto raw = backend.load_book_text("/texts/1.html", false);
  ASSERT_TRUE(raw.has_value());
  EXPECT_EQ(*raw, "<p>Call me &amp;lt;Ishmael&amp;gt;.</p>");
  auto missing = backend.load_book_text("/texts/2.html", true);
  ASSERT_FALSE(missing.has_value());
  // A missing text is an error carrying the HTTP status.
  EXPECT_EQ(missing.error().status, 404);
}

}  // namespace
}  // namespace omb_desktop::tui
