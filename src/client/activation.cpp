/*
 * Decides how a catalog item opens: it is read in the reader, played from a stream, or opened in
 * the browser. The request-making resolve_activation asks detail_to_look_up whether a detail is
 * needed. It then decides either from the item's own fields or from the fetched detail. Both paths
 * end in enforce_in_app, which checks rights.plays, tries the text and then the stream through
 * safe_media_address, and otherwise falls back to the browser with a note.
 */
#include "client/activation.h"

#include "client/api_client.h"
#include "config/default_site.h"
#include "url/url.h"

#include <fmt/format.h>

namespace omb_desktop::client {

std::string opens_on_note() { return fmt::format("Opens on {}.", config::kDefaultSiteHost); }

std::string left_to_note() {
  return fmt::format("Left to {} in the browser.", config::kDefaultSiteHost);
}

// An https address passes whatever its host; any other scheme passes only on the base's origin.
std::optional<std::string> safe_media_address(std::string_view address, std::string_view base) {
  const auto parsed = url::parse(address);
  if (!parsed) return std::nullopt;
  // The base is parsed only for non-https addresses, and a base that fails to parse rejects them.
  if (parsed->scheme() != "https") {
    const auto base_url = url::parse(base);
    if (!base_url) return std::nullopt;
    // Same origin, told by its parts so that schemes without an origin of their own
    // compare too; a missing port is the scheme's default.
    const bool same_origin = parsed->scheme() == base_url->scheme() &&
                             parsed->has_host() == base_url->has_host() &&
                             parsed->hostname() == base_url->hostname() &&
                             parsed->effective_port() == base_url->effective_port();
    if (!same_origin) return std::nullopt;
  }
  return std::string(parsed->href());
}

bool is_safe_media_url(std::string_view address, std::string_view base) {
  return safe_media_address(address, base).has_value();
}

Activation enforce_in_app(const InApp& rights, std::string_view page,
                          const std::optional<std::string>& stream,
                          const std::optional<ReadText>& text, std::string_view base) {
  if (!rights.plays) {
    // Items that may not play go to the browser with their rights text, or with left_to_note when
    // that text is empty.
    return OpenInBrowser{std::string(page), rights.text.empty() ? left_to_note() : rights.text};
  }
  // What is read or played is the address as it was tested, written out by the parser:
  // another reader of the raw text (a player's own parser) could find another host in it.
  if (text) {
    // If the text address fails the test, the stream is still tried before falling back to the
    // browser.
    if (auto address = safe_media_address(text->url, base)) {
      ReadText safe = *text;
      safe.url = std::move(*address);
      return safe;
    }
  }
  if (stream) {
    if (auto address = safe_media_address(*stream, base))
      return PlayStream{std::move(*address), std::string(page)};
  }
  // This is reached when neither address was given or neither passed the test.
  return OpenInBrowser{std::string(page), rights.text.empty() ? opens_on_note() : rights.text};
}

Activation resolve_activation(const CatalogItem& item, std::string_view base) {
  std::optional<ReadText> text;
  if (item.text_url) {
    // HTML texts are labelled "standard-ebooks" and all others "gutenberg".
    text = ReadText{item.text_is_html ? "standard-ebooks" : "gutenberg", item.id, *item.text_url,
                    item.text_is_html};
  }
  return enforce_in_app(item.in_app, item.page, item.stream_url, text, base);
}

std::optional<DetailKind> detail_to_look_up(const CatalogItem& item) {
  // No detail is needed for items that cannot play or that already carry an address.
  if (!item.in_app.plays || item.stream_url || item.text_url) return std::nullopt;
  return item.detail;
}

Activation resolve_activation(const Detail& detail, std::string_view base) {
  return enforce_in_app(detail.in_app, detail.page, detail.stream, std::nullopt, base);
}

std::expected<Activation, ClientError> resolve_activation(const ApiClient& client,
                                                          const CatalogItem& item) {
  const auto kind = detail_to_look_up(item);
  if (!kind) return resolve_activation(item, client.base_url());
  auto detail = client.detail(*kind, item.id);
  if (!detail) return std::unexpected(std::move(detail.error()));
  return resolve_activation(*detail, client.base_url());
}

}  // namespace omb_desktop::client
