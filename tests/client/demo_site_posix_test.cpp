// The bundled demo catalogue, browsed with the real client: every endpoint answers in the
// shape the program reads, the profile and the query are honoured, and every item opens
// in one of the three ways with addresses the demo itself serves.
#include "support/demo_site.h"
#include "client/activation.h"
#include "client/api_client.h"
#include "client/section.h"
#include "support/locations.h"
#include "support/process.h"

#include <gtest/gtest.h>

#include <signal.h>

#include <set>

namespace omb_desktop::client {
namespace {

using testing::DemoSite;

// Builds a client against the running demo, optionally as a profile; value() throws if the client
// cannot be created, which ends the test at once.
ApiClient client_of(const DemoSite& site, std::optional<std::string_view> profile = std::nullopt) {
  return ApiClient::create(site.url(), profile).value();
}

// Unwraps a client result or throws with the error's message, so a failing call stops the test
// with a readable reason instead of needing a check on every line.
template <class T>
T ok(std::expected<T, ClientError> r) {
  if (!r) throw std::runtime_error(r.error().message());
  return std::move(*r);
}

// Every section as the terminal browser loads it (Search, which needs a query, with
// "harbour" when there is none).
std::vector<std::pair<std::string, CatalogList>> all_sections(const ApiClient& c,
                                                              std::string_view query = "") {
  std::vector<std::pair<std::string, CatalogList>> all;
  for (const SectionRow& section : kSections) {
    // A given query goes to every section; without one, only sections whose query is Required get
    // "harbour", and the rest are asked with no query at all.
    std::optional<std::string_view> q;
    if (!query.empty()) {
      q = query;
    } else if (section.query == SectionQuery::Required) {
      q = "harbour";
    }
    // Each list is labelled by its endpoint path, which the tests below use in failure messages
    // and to pick sections out.
    all.emplace_back(section.endpoint, ok(c.section_items(section.section, q)));
  }
  return all;
}

// A section's answer as its record, for what its items do not show.
template <class Response>
Response answer(const ApiClient& c, Section section,
                std::optional<std::string_view> query = std::nullopt) {
  // A "q" pair is added only when a query is given; the URL is then built from the section's
  // endpoint, fetched as text and decoded as Response, and each step throws on failure.
  std::vector<QueryPair> pairs;
  if (query) pairs.emplace_back("q", *query);
  auto decoded =
      decode_record<Response>(ok(c.get_text_at(ok(c.build_url(endpoint(section), pairs)))));
  if (!decoded) throw std::runtime_error(decoded.error());
  return std::move(*decoded);
}

TEST(DemoSite, EverySectionAnswersWithItems) {
  DemoSite site;
  EXPECT_TRUE(site.url().starts_with("http://127.0.0.1:")) << site.url();
  const ApiClient client = client_of(site);
  std::size_t total = 0;
  for (const auto& [name, items] : all_sections(client)) {
    EXPECT_FALSE(items.empty()) << name;
    // Home and search are left out of the total, which must reach at least 30 items; every
    // section, those two included, must still be non-empty.
    if (name != "/api/v1/home" && name != "/api/v1/search") total += items.size();
  }
  EXPECT_GE(total, 30u);

  const auto home = answer<HomeResponse>(client, Section::Home);
  EXPECT_GE(home.rails.size(), 3u);
  const auto profiles = ok(client.profiles());
  EXPECT_GE(profiles.size(), 2u);
  EXPECT_TRUE(ok(client.detail(DetailKind::Title, "night-harbour")).stream.has_value());
  EXPECT_TRUE(ok(client.detail(DetailKind::Album, "quiet-harbour-suite")).stream.has_value());
  EXPECT_TRUE(ok(client.detail(DetailKind::Audiobook, "2001")).stream.has_value());
  // An unknown id must come back as an API status error, not as any other kind of client failure.
  EXPECT_EQ(client.detail(DetailKind::Title, "no-such-film").error().kind,
            ClientError::Kind::ApiStatus);
}

TEST(DemoSite, HonoursTheQueryAndTheProfile) {
  DemoSite site;
  const ApiClient everyone = client_of(site);
  const ApiClient kids = client_of(site, "kids");

  // The query is given in capitals, so matching must ignore case, and the hits must come from at
  // least two different sections.
  const auto found = ok(everyone.section_items(Section::Search, "HARBOUR"));
  ASSERT_FALSE(found.empty());
  std::set<std::string> sections;
  for (const auto& item : found) sections.insert(item.section);
  EXPECT_GE(sections.size(), 2u);
  // A query with no hits must be an empty list, not an error, since ok() would throw on an error.
  EXPECT_TRUE(ok(everyone.section_items(Section::Search, "zzz-nothing")).empty());

  const auto lantern = answer<TitlesResponse>(everyone, Section::Films, "lantern");
  ASSERT_EQ(lantern.titles.size(), 1u);
  EXPECT_EQ(lantern.titles[0].title, "The Paper Lantern");

  // The children's profile sees fewer films, and the home page greets it.
  EXPECT_LT(answer<TitlesResponse>(kids, Section::Films).titles.size(),
            answer<TitlesResponse>(everyone, Section::Films).titles.size());
  const auto home = answer<HomeResponse>(kids, Section::Home);
  EXPECT_EQ(home.profile, "kids");
  ASSERT_FALSE(home.rails.empty());
  EXPECT_EQ(home.rails[0].title, "Picked for Kids");
}

TEST(DemoSite, EveryItemOpensOneOfTheThreeWaysFromTheDemoItself) {
  DemoSite site;
  const ApiClient client = client_of(site);
  int texts = 0, html_texts = 0, streams = 0, pages = 0;
  for (const auto& [name, items] : all_sections(client)) {
    for (const auto& item : items) {
      // Each item resolves to ReadText, PlayStream or OpenInBrowser; the last branch takes
      // OpenInBrowser with std::get, which throws bad_variant_access for any other alternative.
      const Activation how = ok(resolve_activation(client, item));
      if (const auto* read = std::get_if<ReadText>(&how)) {
        ++texts;
        html_texts += read->html ? 1 : 0;
        const auto text = ok(client.fetch_text_url(read->url));
        // Texts must be longer than 300 bytes, and HTML ones must hold an <h2> heading.
        EXPECT_GT(text.size(), 300u) << read->url;
        if (read->html) {
          EXPECT_NE(text.find("<h2>"), std::string::npos);
        }
      } else if (const auto* play = std::get_if<PlayStream>(&how)) {
        ++streams;
        // Streams must sit under the demo's own /media/ path, and each one must be fetchable
        // there.
        EXPECT_TRUE(play->url.starts_with(site.url() + "/media/")) << play->url;
        EXPECT_TRUE(client.fetch_text_url(play->url).has_value()) << play->url;
      } else {
        const auto& open = std::get<OpenInBrowser>(how);
        ++pages;
        EXPECT_FALSE(open.note.empty());
        EXPECT_TRUE(client.fetch_text_url(open.page).has_value()) << open.page;
      }
    }
  }
  EXPECT_GE(texts, 3);
  EXPECT_GE(html_texts, 1);
  EXPECT_GE(streams, 5);
  EXPECT_GE(pages, 5);
}

TEST(DemoSite, CommandLineAndStopping) {
  {
    DemoSite site;
    // Stopping with SIGINT must exit with status 0 and print the stop message; SIGTERM below must
    // exit with 0 too.
    const auto ending = site.stop(SIGINT);
    EXPECT_EQ(ending.status, 0);
    EXPECT_NE(ending.output.find("omb-demo-site stopped"), std::string::npos) << ending.output;
  }
  {
    DemoSite site;
    EXPECT_EQ(site.stop(SIGTERM).status, 0);
  }
  // A port above 65535 is rejected as a usage error with status 2, as is the unknown option below,
  // while --help exits 0 and lists --bind.
  const auto bad = testing::run_process({OMB_DEMO_SITE_EXE, "--port", "70000"});
  EXPECT_EQ(bad.status, 2);
  EXPECT_NE(bad.err.find("invalid port '70000'"), std::string::npos) << bad.err;
  EXPECT_EQ(testing::run_process({OMB_DEMO_SITE_EXE, "--colour"}).status, 2);
  const auto help = testing::run_process({OMB_DEMO_SITE_EXE, "--help"});
  EXPECT_EQ(help.status, 0);
  EXPECT_NE(help.out.find("--bind ADDRESS"), std::string::npos);

  // A port in use is reported, not silently replaced.
  DemoSite first;
  const std::string port = first.url().substr(first.url().rfind(':') + 1);
  testing::ProcessOptions options;
  options.timeout = std::chrono::seconds(10);
  // This run must end by itself with status 1 and a "cannot listen" message, not a usage error;
  // the ten-second timeout above applies to it.
  const auto taken = testing::run_process({OMB_DEMO_SITE_EXE, "--port", port}, options);
  EXPECT_EQ(taken.status, 1);
  EXPECT_NE(taken.err.find("cannot listen"), std::string::npos) << taken.err;
}

}  // namespace
}  // namespace omb_desktop::client
