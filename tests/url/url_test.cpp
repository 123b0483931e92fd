#include "url/url.h"

#include <gtest/gtest.h>

#include <chrono>
#include <cstdint>
#include <optional>
#include <random>
#include <string>
#include <string_view>

namespace omb_desktop::url {
namespace {

Url must_parse(std::string_view input) {
  std::expected<Url, ParseError> url = parse(input);
  EXPECT_TRUE(url.has_value()) << input << ": " << (url ? "" : url.error().message());
  return url ? std::move(*url) : *parse("invalid:");
}

// What the program relies on: site addresses, API paths, media addresses.
struct AbsoluteCase {
  std::string_view input;
  std::string_view href;
  std::string_view host;
  std::optional<std::uint16_t> port;
  std::optional<std::uint16_t> effective_port;
  std::string_view origin;
};

TEST(UrlParse, AbsoluteAddressesOfTheProgram) {
  const AbsoluteCase cases[] = {
      {"https://ombrevale.org", "https://ombrevale.org/", "ombrevale.org", std::nullopt, 443, "https://ombrevale.org"},
      {"  https://Example.ORG:443/  ", "https://example.org/", "example.org", std::nullopt, 443, "https://example.org"},
      {"https://example.org/?lang=fr&tv=0&profile=x", "https://example.org/?lang=fr&tv=0&profile=x", "example.org",
       std::nullopt, 443, "https://example.org"},
      {"https://example.org:8443/a b?q=a b#top", "https://example.org:8443/a%20b?q=a%20b#top", "example.org:8443", 8443,
       8443, "https://example.org:8443"},
      {"http://localhost:8080/live.m3u8", "http://localhost:8080/live.m3u8", "localhost:8080", 8080, 8080,
       "http://localhost:8080"},
      {"HTTP://LOCALHOST:80/x", "http://localhost/x", "localhost", std::nullopt, 80, "http://localhost"},
      {"https://B\xC3\xBC" "cher.de/", "https://xn--bcher-kva.de/", "xn--bcher-kva.de", std::nullopt, 443,
       "https://xn--bcher-kva.de"},
      {"http://[0:0::1]:8080/", "http://[::1]:8080/", "[::1]:8080", 8080, 8080, "http://[::1]:8080"},
      {"http://0x7f.1/", "http://127.0.0.1/", "127.0.0.1", std::nullopt, 80, "http://127.0.0.1"},
      {"wss://example.org:443/socket", "wss://example.org/socket", "example.org", std::nullopt, 443, "wss://example.org"},
      {"ftp://example.org/file", "ftp://example.org/file", "example.org", std::nullopt, 21, "ftp://example.org"},
      {"blob:https://example.org:443/3c1e", "blob:https://example.org:443/3c1e", "", std::nullopt, std::nullopt,
       "https://example.org"},
      {"data:text/plain,hi", "data:text/plain,hi", "", std::nullopt, std::nullopt, "null"},
      {"file:///C|/films/../notes.txt", "file:///C:/notes.txt", "", std::nullopt, std::nullopt, "null"},
  };
  for (const AbsoluteCase& c : cases) {
    const Url url = must_parse(c.input);
    EXPECT_EQ(url.href(), c.href) << c.input;
    EXPECT_EQ(url.host(), c.host) << c.input;
    EXPECT_EQ(url.port(), c.port) << c.input;
    EXPECT_EQ(url.effective_port(), c.effective_port) << c.input;
    EXPECT_EQ(url.origin(), c.origin) << c.input;
  }
}

TEST(UrlParse, Components) {
  const Url url = must_parse("https://user:p%40ss@Example.org:8080/api/v1/titles?q=the+sea#frag");
  EXPECT_EQ(url.scheme(), "https");
  EXPECT_EQ(url.username(), "user");
  EXPECT_EQ(url.password(), "p%40ss");
  EXPECT_TRUE(url.has_host());
  EXPECT_EQ(url.hostname(), "example.org");
  EXPECT_EQ(url.host(), "example.org:8080");
  EXPECT_EQ(url.pathname(), "/api/v1/titles");
  EXPECT_EQ(url.query(), "q=the+sea");
  EXPECT_EQ(url.fragment(), "frag");
  EXPECT_TRUE(url.is_special());
  EXPECT_FALSE(url.has_opaque_path());

  const Url mail = must_parse("mailto:someone@example.org?subject=hi");
  EXPECT_TRUE(mail.has_opaque_path());
  EXPECT_FALSE(mail.has_host());
  EXPECT_FALSE(mail.is_special());
  EXPECT_EQ(mail.pathname(), "someone@example.org");
  EXPECT_EQ(mail.query(), "subject=hi");
  EXPECT_EQ(mail.fragment(), std::nullopt);

  const Url bare = must_parse("https://example.org/?#");
  EXPECT_EQ(bare.query(), "");
  EXPECT_EQ(bare.fragment(), "");
  EXPECT_EQ(must_parse("https://example.org/").query(), std::nullopt);
}

// The host is where a wrong answer turns into a security fault: the program and a browser or
// player must agree on it.
TEST(UrlParse, HostIsWhatABrowserSees) {
  const struct {
    std::string_view input;
    std::string_view hostname;
  } cases[] = {
      {"https://ombrevale.org@evil.example/", "evil.example"},
      {"https://ombrevale.org:443@evil.example/", "evil.example"},
      {"https:\\\\evil.example\\ombrevale.org", "evil.example"},
      {"https:/evil.example/", "evil.example"},
      {"https:evil.example", "evil.example"},
      {"https://evil.example\\@ombrevale.org/", "evil.example"},
      {"https://evil%2Eexample/", "evil.example"},
      {"https://ombrevale.org.evil.example/", "ombrevale.org.evil.example"},
      {"https://a@b@evil.example/", "evil.example"},
      {"http://2130706433/", "127.0.0.1"},
      {"http://0177.0.0.1/", "127.0.0.1"},
      {"http://[::ffff:127.0.0.1]/", "[::ffff:7f00:1]"},
      {"https://ex\tam\nple.org/", "example.org"},
  };
  for (const auto& c : cases) EXPECT_EQ(must_parse(c.input).hostname(), c.hostname) << c.input;
}

TEST(UrlParse, RelativeReferencesAgainstABase) {
  const Url base = must_parse("https://example.org/app");
  const struct {
    std::string_view input;
    std::string_view href;
  } cases[] = {
      {"/api/v1/home", "https://example.org/api/v1/home"},
      {"/api/v1/titles/42?profile=kids", "https://example.org/api/v1/titles/42?profile=kids"},
      {"shows", "https://example.org/shows"},
      {"?q=1", "https://example.org/app?q=1"},
      {"#top", "https://example.org/app#top"},
      {"", "https://example.org/app"},
      {"../../..", "https://example.org/"},
      {"//cdn.example.net/a.m3u8", "https://cdn.example.net/a.m3u8"},
      {"https://other.example/x", "https://other.example/x"},
      {"http:relative", "http://relative/"},
      {"https:relative", "https://example.org/relative"},
  };
  for (const auto& c : cases) {
    const std::expected<Url, ParseError> url = parse(c.input, base);
    ASSERT_TRUE(url.has_value()) << c.input;
    EXPECT_EQ(url->href(), c.href) << c.input;
  }
  const Url with_slash = must_parse("https://example.org/app/");
  EXPECT_EQ(parse("shows", with_slash)->href(), "https://example.org/app/shows");
}

TEST(UrlParse, Failures) {
  using Kind = ParseError::Kind;
  const struct {
    std::string_view input;
    Kind kind;
    std::string_view message;
  } cases[] = {
      {"example.org", Kind::RelativeWithoutBase, "relative URL without a base"},
      {"/relative", Kind::RelativeWithoutBase, "relative URL without a base"},
      {"", Kind::RelativeWithoutBase, "relative URL without a base"},
      {"https://example.org:99999/", Kind::InvalidPort, "invalid port number"},
      {"https://example.org:80a/", Kind::InvalidPort, "invalid port number"},
      {"https://exa mple.org/", Kind::InvalidDomainCharacter, "invalid domain character"},
      {"https://exa%23mple.org/", Kind::InvalidDomainCharacter, "invalid domain character"},
      {"https://1.2.3.256/", Kind::InvalidIpv4, "invalid IPv4 address"},
      {"https://[1::2::3]/", Kind::InvalidIpv6, "invalid IPv6 address"},
      {"https://[::1/", Kind::InvalidIpv6, "invalid IPv6 address"},
      {"https:///", Kind::EmptyHost, "empty host"},
      {"https://user@/", Kind::EmptyHost, "empty host"},
      {"https://:443/", Kind::EmptyHost, "empty host"},
      {"sc://exa[mple/", Kind::InvalidHostCharacter, "invalid host character"},
      {"https://\xEF\xBF\xBD/", Kind::InvalidDomain, "invalid international domain name"},
  };
  for (const auto& c : cases) {
    const std::expected<Url, ParseError> url = parse(c.input);
    ASSERT_FALSE(url.has_value()) << c.input << " gave " << url->href();
    EXPECT_EQ(url.error().kind, c.kind) << c.input;
    EXPECT_EQ(url.error().message(), c.message) << c.input;
    EXPECT_TRUE(url.error().causes().empty());
  }
  EXPECT_FALSE(parse("relative", must_parse("mailto:x@example.org")).has_value());
  EXPECT_EQ(parse("#f", must_parse("mailto:x@example.org"))->href(), "mailto:x@example.org#f");
}

TEST(UrlParse, PathNormalisation) {
  const struct {
    std::string_view input;
    std::string_view pathname;
  } cases[] = {
      {"https://h/a/./b/../../c", "/c"},
      {"https://h/a/%2e%2E/b/%2E/c", "/b/c"},
      {"https://h/a/..", "/"},
      {"https://h/../../../x", "/x"},
      {"https://h/a\\b", "/a/b"},
      {"sc://h/a\\b/../c", "/c"},
      {"https://h", "/"},
      {"https://h/a%2fb", "/a%2fb"},
      {"https://h/{a}^`|", "/%7Ba%7D%5E%60|"},
      {"file:///C:/../..", "/C:/"},
      {"file://localhost/etc", "/etc"},
  };
  for (const auto& c : cases) EXPECT_EQ(must_parse(c.input).pathname(), c.pathname) << c.input;
  // A host-less path that starts with "//" is kept from reading as a host.
  const Url dotted = must_parse("sc:/a/..//host/x");
  EXPECT_EQ(dotted.href(), "sc:/.//host/x");
  EXPECT_EQ(dotted.pathname(), "//host/x");
  EXPECT_EQ(must_parse(dotted.href()).href(), dotted.href());
}

TEST(UrlParse, QueryAndFragmentEncoding) {
  EXPECT_EQ(must_parse("https://h/?a'b c\"<>").query(), "a%27b%20c%22%3C%3E");
  EXPECT_EQ(must_parse("sc://h/?a'b").query(), "a'b");
  EXPECT_EQ(must_parse("https://h/?\xC3\xA9").query(), "%C3%A9");
  EXPECT_EQ(must_parse("https://h/#a b`").fragment(), "a%20b%60");
  EXPECT_EQ(must_parse("https://h/?%zz%41").query(), "%zz%41");
}

TEST(UrlParse, InvalidUtf8IsReadAsReplacementCharacters) {
  EXPECT_EQ(must_parse("https://h/\xFF\xC3").pathname(), "/%EF%BF%BD%EF%BF%BD");
  EXPECT_EQ(must_parse("https://h/?\xE2\x82").query(), "%EF%BF%BD");
  EXPECT_FALSE(parse("https://h\xFF/").has_value());
  EXPECT_FALSE(parse("https://h%FF/").has_value());
}

TEST(UrlSetters, SetQuery) {
  Url url = must_parse("https://example.org/app?old=1#top");
  url.set_query("tv=1&app=desktop");
  EXPECT_EQ(url.href(), "https://example.org/app?tv=1&app=desktop#top");
  EXPECT_EQ(url.query(), "tv=1&app=desktop");
  EXPECT_EQ(url.fragment(), "top");
  url.set_query(std::nullopt);
  EXPECT_EQ(url.href(), "https://example.org/app#top");
  EXPECT_EQ(url.query(), std::nullopt);
  url.set_query("");
  EXPECT_EQ(url.href(), "https://example.org/app?#top");
  // What cannot stand in a query is encoded, so the href parses back to the same URL.
  url.set_query("a#b c");
  EXPECT_EQ(url.href(), "https://example.org/app?a%23b%20c#top");
  EXPECT_EQ(must_parse(url.href()).href(), url.href());
}

TEST(UrlSetters, SetPathname) {
  Url url = must_parse("sc://host?x#y");
  EXPECT_EQ(url.pathname(), "");
  url.set_pathname_verbatim("/");
  EXPECT_EQ(url.href(), "sc://host/?x#y");
  EXPECT_EQ(url.pathname(), "/");
  EXPECT_EQ(url.query(), "x");
  EXPECT_EQ(url.fragment(), "y");

  Url no_host = must_parse("sc:/a");
  no_host.set_pathname_verbatim("//b");
  EXPECT_EQ(no_host.href(), "sc:/.//b");
  EXPECT_EQ(no_host.pathname(), "//b");
  no_host.set_pathname_verbatim("/c");
  EXPECT_EQ(no_host.href(), "sc:/c");

  Url opaque = must_parse("mailto:a@b");
  opaque.set_pathname_verbatim("/x");
  EXPECT_EQ(opaque.href(), "mailto:a@b");
}

// Every outcome of hostile input is a failure or a URL whose href parses to itself.
void expect_sound(std::string_view input) {
  const std::expected<Url, ParseError> url = parse(input);
  if (!url) return;
  const std::expected<Url, ParseError> again = parse(url->href());
  ASSERT_TRUE(again.has_value()) << "href does not parse: " << url->href().substr(0, 200);
  EXPECT_EQ(again->href(), url->href());
}

TEST(UrlParse, HostileInputIsHandledInLinearTime) {
  const auto started = std::chrono::steady_clock::now();
  std::mt19937 random(20241101);
  std::string garbage(100 * 1024, '\0');
  for (char& c : garbage) c = static_cast<char>(random() & 0xFF);
  expect_sound(garbage);
  expect_sound("https://h/" + garbage);
  expect_sound("sc:" + garbage);

  std::string dots = "https://h/";
  for (int i = 0; i < 50000; ++i) dots += "a/../../";
  expect_sound(dots);
  EXPECT_EQ(parse(dots)->pathname(), "/");
  expect_sound("https://h/" + std::string(100000, '.') + "/..");
  expect_sound("https://" + std::string(100000, '@') + "h/");
  expect_sound("https://" + std::string(100000, 'a') + ":1/");
  expect_sound("https://[" + std::string(100000, ':') + "]/");
  expect_sound("http://" + std::string(100000, '1') + "/");
  expect_sound("https://" + std::string(50000, '.') + "/");
  expect_sound("https://x/" + std::string(100000, '\\'));
  expect_sound(std::string(100000, '\t') + "https://h/" + std::string(100000, '\n'));
  expect_sound("file:" + std::string(100000, '/') + "C|");
  expect_sound(std::string("https://h/\0\x01\x7F?\0#\0", 17));
  std::string mixed;
  for (int i = 0; i < 20000; ++i) mixed += "\xE2\x98\x83.";
  expect_sound("https://" + mixed + "/");
  const auto elapsed = std::chrono::steady_clock::now() - started;
  EXPECT_LT(elapsed, std::chrono::seconds(5));
}

}  // namespace
}  // namespace omb_desktop::url
