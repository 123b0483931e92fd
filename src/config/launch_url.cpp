/*
 * Turns the stored base address into a usable absolute address and builds the launch address from
 * it. normalize_base_url trims, falls back to the default site, parses and strips trailing
 * slashes; launch_url resolves an optional start path against that result, then rebuilds the query
 * so the program's own parameters appear once, after the others. is_internal_url compares two
 * addresses by scheme, host and port.
 */
#include "config/launch_url.h"

#include "config/desktop_config.h"
#include "core/utf8.h"
#include "url/url.h"

#include <algorithm>
#include <array>

namespace omb_desktop::config {

namespace {

// The query parameters the program owns; any existing pair with one of these names
// (exactly, case-sensitive) is replaced, never duplicated.
constexpr std::array<std::string_view, 3> kOwnParameters = {"tv", "app", "profile"};

// Keeps the text that failed alongside the parse error, so the message can name it.
std::unexpected<ConfigError> invalid_url(std::string_view text, const url::ParseError& error) {
  return std::unexpected(ConfigError::invalid_url(std::string(text), core::to_cause(error)));
}

void append_pair(std::string& query, std::string_view name, std::string_view value) {
  if (!query.empty()) query.push_back('&');
  url::append_form_urlencoded(query, name);
  query.push_back('=');
  url::append_form_urlencoded(query, value);
}

// Only A to Z change; every other byte passes untouched, so hosts compare by ASCII case only.
std::string ascii_lower(std::string_view s) {
  std::string out(s);
  for (char& c : out) {
    if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
  }
  return out;
}

}  // namespace

std::string_view base_url_or_default(std::string_view base_url) noexcept {
  const std::string_view trimmed = core::trim(base_url);
  return trimmed.empty() ? kDefaultSiteUrl : trimmed;
}

std::expected<std::string, ConfigError> normalize_base_url(std::string_view base_url) {
  const std::string_view text = base_url_or_default(base_url);
  auto parsed = url::parse(text);
  if (!parsed) return invalid_url(text, parsed.error());
  std::string href(parsed->href());
  while (!href.empty() && href.back() == '/') href.pop_back();
  return href;
}

std::expected<std::string, ConfigError> DesktopConfig::normalized_base_url() const {
  return normalize_base_url(base_url);
}

std::expected<std::string, ConfigError> DesktopConfig::launch_url(
    bool tv, std::optional<std::string_view> start_path) const {
  auto base_text = normalized_base_url();
  if (!base_text) return std::unexpected(std::move(base_text.error()));
  // The normalised text is parsed again, since the launch address is built on the parsed form.
  auto base = url::parse(*base_text);
  if (!base) return invalid_url(*base_text, base.error());

  url::Url address = std::move(*base);
  if (start_path) {
    const std::string_view path = core::trim(*start_path);
    if (!path.empty()) {
      // Resolved against the base, so both a relative path and a full address are accepted.
      auto resolved = url::parse(path, address);
      if (!resolved) return invalid_url(path, resolved.error());
      address = std::move(*resolved);
    }
  }
  if (address.pathname().empty()) address.set_pathname_verbatim("/");

  std::string query;
  if (auto existing = address.query()) {
    for (const auto& [name, value] : url::parse_form_urlencoded(*existing)) {
      // Pairs the program sets are dropped from the existing query, e.g. q=x&tv=0 becomes
      // q=x&tv=1&app=desktop when TV is on.
      if (std::ranges::find(kOwnParameters, name) != kOwnParameters.end()) continue;
      append_pair(query, name, value);
    }
  }
  // Either the call's tv or the stored tv_mode turns TV on; neither can turn it off.
  if (tv || tv_mode) append_pair(query, "tv", "1");
  append_pair(query, "app", "desktop");
  // A blank or absent profile adds no parameter.
  if (const auto trimmed = core::trimmed_or_none(profile)) append_pair(query, "profile", *trimmed);
  address.set_query(query);
  return std::string(address.href());
}

bool is_internal_url(std::string_view base, std::string_view candidate) {
  auto a = url::parse(base);
  auto b = url::parse(candidate);
  if (!a || !b) return false;
  if (a->scheme() != b->scheme()) return false;
  if (!a->has_host() || !b->has_host()) return false;
  std::string host_a = ascii_lower(a->hostname());
  std::string host_b = ascii_lower(b->hostname());
  if (host_a != host_b) {
    auto strip_www = [](std::string& h) {
      if (h.starts_with("www.")) h.erase(0, 4);
    };
    strip_www(host_a);
    strip_www(host_b);
    if (host_a != host_b) return false;
  }
  return a->effective_port() == b->effective_port();
}

}  // namespace omb_desktop::config
