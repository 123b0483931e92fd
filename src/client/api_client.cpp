/*
 * An HTTP client for the site's API, built by create from a normalised base address and a
 * Transport that is always given a fixed user agent. Each request goes from build_url, which
 * resolves a path and adds query pairs, to get_text_at, which fetches the body and checks the
 * status, and for typed answers on to a decoder in get_decoded. The optional profile is shared
 * state: it is added to every built query as "profile" and sent with every fetch as the
 * "omb_profile" cookie.
 */
#include "client/api_client.h"

#include "config/launch_url.h"
#include "core/utf8.h"

#include <fmt/format.h>

namespace omb_desktop::client {

namespace {

// The part of a failed answer's body kept for the message, in characters.
constexpr std::size_t kStatusBodyChars = 240;

}  // namespace

static_assert(kBodySlack >= kDecodeSlack, "answers are decoded in place");

std::expected<ApiClient, ClientError> ApiClient::create(std::string_view base_url,
                                                        std::optional<std::string_view> profile) {
  return create(base_url, profile, TransportOptions{});
}

std::expected<ApiClient, ClientError> ApiClient::create(std::string_view base_url,
                                                        std::optional<std::string_view> profile,
                                                        TransportOptions options) {
  // A base that cannot be normalised is reported with the address and cause the normaliser gives.
  auto normalised = config::normalize_base_url(base_url);
  if (!normalised) {
    return std::unexpected(ClientError::invalid_url(std::move(normalised.error().url),
                                                    std::move(normalised.error().source)));
  }

  // Any user agent the caller set is replaced.
  options.user_agent = std::string(kUserAgent);
  auto http = Transport::create(std::move(options));
  if (!http) {
    return std::unexpected(ClientError::http(std::string(config::base_url_or_default(base_url)),
                                             std::move(http.error())));
  }
  // The profile is reduced the same way set_profile does it, through core::trimmed_or_none.
  return ApiClient(std::move(*normalised), core::trimmed_or_none(profile),
                   std::make_unique<Transport>(std::move(*http)));
}

ApiClient::ApiClient(std::string base_url, std::optional<std::string> profile,
                     std::unique_ptr<Transport> http)
    : base_url_(std::move(base_url)), profile_(std::move(profile)), http_(std::move(http)) {}

void ApiClient::set_profile(std::optional<std::string_view> profile) {
  profile_ = core::trimmed_or_none(profile);
}

std::expected<url::Url, ClientError> ApiClient::build_url(
    std::string_view path, const std::vector<QueryPair>& pairs) const {
  auto base = url::parse(base_url_);
  if (!base)
    return std::unexpected(ClientError::invalid_url(base_url_, core::to_cause(base.error())));
  auto resolved = url::parse(path, *base);
  if (!resolved) {
    return std::unexpected(
        ClientError::invalid_url(std::string(path), core::to_cause(resolved.error())));
  }

  // A query already in the path is kept, and the pairs follow it. For example, "/x?a=1" with q "b
  // c" and profile "p" becomes "a=1&q=b+c&profile=p", since form encoding writes a blank as '+'.
  std::string query(resolved->query().value_or(std::string_view()));
  auto append_pair = [&query](std::string_view key, std::string_view value) {
    if (!query.empty()) query.push_back('&');
    url::append_form_urlencoded(query, key);
    query.push_back('=');
    url::append_form_urlencoded(query, value);
  };
  for (const auto& [key, value] : pairs) {
    // A blank value drops the whole pair, key included.
    if (!core::is_blank(value)) append_pair(key, value);  // kept values are sent untrimmed
  }
  if (profile_) append_pair("profile", *profile_);
  // An empty query is cleared rather than set, so no bare '?' is left on the address.
  if (query.empty()) {
    resolved->set_query(std::nullopt);
  } else {
    resolved->set_query(query);
  }
  return std::move(*resolved);
}

std::expected<std::string, ClientError> ApiClient::get_text_at(const url::Url& url) const {
  std::string address(url.href());
  std::optional<std::string> cookie;
  // fetch_text_url sends absolute addresses without going through build_url, so for those the
  // cookie is the only sign of the profile.
  if (profile_) cookie = fmt::format("omb_profile={}", *profile_);

  auto response = http_->get(address, cookie);
  if (!response)
    return std::unexpected(ClientError::http(std::move(address), std::move(response.error())));

  std::string text = std::move(response->body);
  // Invalid bodies are decoded lossily before the status check, so the excerpt in a status error
  // is always valid text.
  if (!core::is_valid_utf8(text)) {
    text = core::decode_utf8_lossy(text);
    text.reserve(text.size() + kDecodeSlack);
  }
  // Any status outside 200 to 299 is an error, carrying at most the first 240 code points of the
  // body.
  if (response->status < 200 || response->status > 299) {
    return std::unexpected(
        ClientError::api_status(std::move(address), response->status,
                                std::string(core::first_code_points(text, kStatusBodyChars))));
  }
  return text;
}

std::expected<std::string, ClientError> ApiClient::fetch_text_url(std::string_view address) const {
  // Absolute http and https addresses are fetched exactly as given; everything else is resolved as
  // a path against the base, with the profile pair added.
  if (address.starts_with("http://") || address.starts_with("https://")) {
    auto parsed = url::parse(address);
    if (!parsed) {
      return std::unexpected(
          ClientError::invalid_url(std::string(address), core::to_cause(parsed.error())));
    }
    return get_text_at(*parsed);
  }
  auto built = build_url(address, {});
  if (!built) return std::unexpected(std::move(built.error()));
  return get_text_at(*built);
}

template <class Decoded>
std::expected<Decoded, ClientError> ApiClient::get_decoded(
    std::string_view path, const std::vector<QueryPair>& pairs,
    std::expected<Decoded, std::string> (*decode)(const std::string&)) const {
  auto built = build_url(path, pairs);
  if (!built) return std::unexpected(std::move(built.error()));
  auto text = get_text_at(*built);
  if (!text) return std::unexpected(std::move(text.error()));
  auto decoded = decode(*text);
  // A decode failure reports the decoder's message together with the address that was fetched.
  if (!decoded) {
    return std::unexpected(ClientError::decode(std::string(built->href()),
                                               core::Cause{std::move(decoded.error()), {}}));
  }
  return std::move(*decoded);
}

std::expected<CatalogList, ClientError> ApiClient::section_items(
    Section section, std::optional<std::string_view> query) const {
  const SectionRow& r = row(section);
  std::vector<QueryPair> pairs;
  // Sections that take a query always offer "q", but build_url drops it when the text is missing
  // or blank.
  if (r.query != SectionQuery::None) pairs.emplace_back("q", query.value_or(std::string_view()));
  return get_decoded(r.endpoint, pairs, r.items);
}

std::expected<ProfileList, ClientError> ApiClient::profiles() const {
  return get_decoded("/api/v1/profiles", {}, &profiles_from_json);
}

std::expected<Detail, ClientError> ApiClient::detail(DetailKind kind, std::string_view id) const {
  // Audiobook, and any value not listed here, ends up at the request after the switch, so the
  // function always returns.
  switch (kind) {
    case DetailKind::Title:
      return get_decoded(fmt::format("/api/v1/titles/{}", id), {}, &detail_from_json<TitleDetail>);
    case DetailKind::Album:
      return get_decoded(fmt::format("/api/v1/music/albums/{}", id), {},
                         &detail_from_json<AlbumDetail>);
    case DetailKind::Audiobook:
      break;
  }
  return get_decoded(fmt::format("/api/v1/audiobooks/{}", id), {},
                     &detail_from_json<AudiobookDetail>);
}

}  // namespace omb_desktop::client
