// Fuzzes the URL parser: every input must give a failure or a URL whose serialization parses
// back to itself, with the same components; the same holds when the input is resolved against
// a few fixed bases. The form-urlencoded serializer must be stable after one round.
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <string_view>

#include "url/url.h"

namespace {

using omb_desktop::url::Url;

[[noreturn]] void fail(const char* what, std::string_view a, std::string_view b) {
  std::fprintf(stderr, "%s\n  first:  %.*s\n  second: %.*s\n", what, static_cast<int>(a.size()),
               a.data(), static_cast<int>(b.size()), b.data());
  std::abort();
}

void check_same(const Url& a, const Url& b) {
  if (a.href() != b.href()) fail("href changed on re-parse", a.href(), b.href());
  if (a.scheme() != b.scheme() || a.username() != b.username() || a.password() != b.password() ||
      a.host() != b.host() || a.hostname() != b.hostname() || a.port() != b.port() ||
      a.pathname() != b.pathname() || a.query() != b.query() || a.fragment() != b.fragment() ||
      a.has_host() != b.has_host() || a.has_opaque_path() != b.has_opaque_path() ||
      a.origin() != b.origin()) {
    fail("components changed on re-parse", a.href(), b.href());
  }
}

// The components are slices of the href, in order.
void check_layout(const Url& url) {
  const std::string_view href = url.href();
  if (href.substr(0, url.scheme().size()) != url.scheme() || href[url.scheme().size()] != ':') {
    fail("scheme is not the start of href", href, url.scheme());
  }
  std::string tail(url.pathname());
  if (url.query()) tail += "?" + std::string(*url.query());
  if (url.fragment()) tail += "#" + std::string(*url.fragment());
  if (href.size() < tail.size() || href.substr(href.size() - tail.size()) != tail) {
    fail("path, query and fragment are not the end of href", href, tail);
  }
  if (url.has_host() && href.find(url.host()) == std::string_view::npos)
    fail("host not in href", href, url.host());
}

void check(const std::expected<Url, omb_desktop::url::ParseError>& url) {
  if (!url) return;
  check_layout(*url);
  const auto again = omb_desktop::url::parse(url->href());
  if (!again) fail("href does not parse", url->href(), again.error().message());
  check_same(*url, *again);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const std::string_view input(reinterpret_cast<const char*>(data), size);
  static const Url special_base =
      *omb_desktop::url::parse("https://user:pass@example.org:8080/a/b/c?q#f");
  static const Url file_base = *omb_desktop::url::parse("file:///C:/dir/file");
  static const Url other_base = *omb_desktop::url::parse("sc://host/a/b");
  static const Url hostless_base = *omb_desktop::url::parse("sc:/.//a/b");

  check(omb_desktop::url::parse(input));
  check(omb_desktop::url::parse(input, special_base));
  check(omb_desktop::url::parse(input, file_base));
  check(omb_desktop::url::parse(input, other_base));
  check(omb_desktop::url::parse(input, hostless_base));

  const std::string once =
      omb_desktop::url::serialize_form_urlencoded(omb_desktop::url::parse_form_urlencoded(input));
  const std::string twice =
      omb_desktop::url::serialize_form_urlencoded(omb_desktop::url::parse_form_urlencoded(once));
  if (once != twice) fail("form-urlencoded serialization is not stable", once, twice);
  return 0;
}
