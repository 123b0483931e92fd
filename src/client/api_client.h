#pragma once
// The blocking client of the site's /api/v1 catalogue interface: one GET per call, on the
// caller's thread, answered by a decoded record, a text, or a ClientError that names the
// address as it was sent.
#include "client/catalog_list.h"
#include "client/client_error.h"
#include "client/detail.h"
#include "client/profile_list.h"
#include "client/records.h"
#include "client/section.h"
#include "client/transport.h"
#include "core/version.h"
#include "url/url.h"

#include <expected>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace omb_desktop::client {

inline constexpr std::string_view kUserAgent = core::kUserAgent;

using QueryPair = std::pair<std::string_view, std::string_view>;

class ApiClient {
 public:
  // A client of `base_url` (blank: the default site) with an optional profile (trimmed;
  // blank means none). Fails with InvalidUrl when the base address does not parse, and
  // with Http when the HTTP client cannot be set up (on Linux and macOS: libcurl missing).
  [[nodiscard]] static std::expected<ApiClient, ClientError> create(
      std::string_view base_url, std::optional<std::string_view> profile);
  // The same with other transport settings (tests shorten the time-outs); the user agent
  // is always the program's own.
  [[nodiscard]] static std::expected<ApiClient, ClientError> create(
      std::string_view base_url, std::optional<std::string_view> profile, TransportOptions options);

  // The base address in canonical form, without trailing slashes.
  [[nodiscard]] const std::string& base_url() const noexcept { return base_url_; }
  [[nodiscard]] const std::optional<std::string>& profile() const noexcept { return profile_; }
  // Trimmed; blank or none means no profile. Applies from the next request on.
  void set_profile(std::optional<std::string_view> profile);

  // `path` resolved against the base address, then the pairs whose value is not blank
  // (form-encoded, in order, after any query the path had), then `profile` when one is
  // set; no bare "?".
  [[nodiscard]] std::expected<url::Url, ClientError> build_url(
      std::string_view path, const std::vector<QueryPair>& pairs) const;
  // One GET of `url` with the profile cookie; the body as UTF-8 text (invalid sequences
  // replaced). Non-2xx answers are ApiStatus with the first 240 characters of the body.
  [[nodiscard]] std::expected<std::string, ClientError> get_text_at(const url::Url& url) const;
  // A book text: absolute http(s) addresses are fetched as they are, anything else is
  // resolved against the base address (and gets the profile pair). The cookie goes along
  // either way.
  [[nodiscard]] std::expected<std::string, ClientError> fetch_text_url(
      std::string_view address) const;

  // A section's items, from one request to its endpoint: with the query as the "q" pair
  // when the section takes one (a blank query is not sent). The answer is read straight
  // into items by the section's row, without keeping the records.
  [[nodiscard]] std::expected<CatalogList, ClientError> section_items(
      Section section, std::optional<std::string_view> query) const;
  // The site's profiles, read straight into the chooser's compact list.
  [[nodiscard]] std::expected<ProfileList, ClientError> profiles() const;
  // The detail of the item `id` of that kind: "/api/v1/titles/{id}",
  // "/api/v1/music/albums/{id}" or "/api/v1/audiobooks/{id}", read straight into what it
  // decides the opening with.
  [[nodiscard]] std::expected<Detail, ClientError> detail(DetailKind kind,
                                                          std::string_view id) const;

 private:
  ApiClient(std::string base_url, std::optional<std::string> profile,
            std::unique_ptr<Transport> http);

  // Requests `path` with `pairs` and decodes the answer with `decode`; a decoding failure
  // is `Decode` with the request's address.
  template <class Decoded>
  [[nodiscard]] std::expected<Decoded, ClientError> get_decoded(
      std::string_view path, const std::vector<QueryPair>& pairs,
      std::expected<Decoded, std::string> (*decode)(const std::string&)) const;

  std::string base_url_;
  std::optional<std::string> profile_;
  // Requests change the handle's connection state, not the client's meaning, so the
  // request methods are const.
  std::unique_ptr<Transport> http_;
};

}  // namespace omb_desktop::client
