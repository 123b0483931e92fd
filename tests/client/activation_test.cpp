#include "client/activation.h"

#include "config/default_site.h"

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
      {"no rights, safe stream", with(item(false), [](auto& i) { i.stream_url = "https://s/a.m3u8"; }),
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
      {"relative stream", with(item(true), [](auto& i) { i.stream_url = "/live/x.m3u8"; }),
       OpenInBrowser{page, kOpensOn}},
      {"empty stream", with(item(true), [](auto& i) { i.stream_url = ""; }),
       OpenInBrowser{page, kOpensOn}},
      {"gutenberg text", with(item(true), [](auto& i) { i.text_url = "https://t/84.txt"; }),
       ReadText{"gutenberg", "x", "https://t/84.txt", false}},
      {"standard ebooks text",
       with(item(true), [](auto& i) { i.text_url = "https://se/b.html"; i.text_is_html = true; }),
       ReadText{"standard-ebooks", "x", "https://se/b.html", true}},
      {"standard ebooks without text",
       with(item(true), [](auto& i) { i.text_is_html = true; }), OpenInBrowser{page, kOpensOn}},
      {"relative text", with(item(true), [](auto& i) { i.text_url = "/api/books/gutenberg/1/text"; }),
       OpenInBrowser{page, kOpensOn}},
      {"text wins over stream",
       with(item(true), [](auto& i) { i.text_url = "https://t/1.txt"; i.stream_url = "https://s/1"; }),
       ReadText{"gutenberg", "x", "https://t/1.txt", false}},
      {"unsafe text falls to stream",
       with(item(true), [](auto& i) { i.text_url = "http://t/1.txt"; i.stream_url = "https://s/1"; }),
       PlayStream{"https://s/1", page}},
      {"no rights, safe text",
       with(item(false), [](auto& i) { i.text_url = "https://t/1.txt"; }), OpenInBrowser{page, kLeftTo}},
      {"basis and reason play no part",
       with(item(false), [](auto& i) { i.in_app.basis = "public-domain"; i.in_app.reason = "ok"; }),
       OpenInBrowser{page, kLeftTo}},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(activation(c.item, base), c.expected) << c.what;
  }
}

TEST(Activation, NotesNameTheDefaultSiteWhateverTheBase) {
  EXPECT_EQ(enforce_in_app(InApp{}, "p", std::nullopt, std::nullopt, "http://127.0.0.1:9"),
            Activation(OpenInBrowser{"p", kLeftTo}));
  EXPECT_EQ(opens_on_note(), kOpensOn);
  EXPECT_EQ(left_to_note(), kLeftTo);
}

}  // namespace
}  // namespace omb_desktop::client
