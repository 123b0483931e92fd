/*
 * Answers each CatalogueBackend request through the one ApiClient it holds, adding only small
 * local rules. Book text may be stripped of markup after a successful fetch, and a blank search
 * query short-circuits to an empty list without asking the site.
 */
#include "tui/live_backend.h"

#include "client/activation.h"
#include "client/section.h"
#include "core/utf8.h"
#include "tui/reader.h"

namespace omb_desktop::tui {

void LiveCatalogueBackend::set_profile(std::optional<std::string> profile) {
  if (profile) {
    client_.set_profile(std::string_view(*profile));
  } else {
    client_.set_profile(std::nullopt);
  }
}

std::expected<client::ProfileList, client::ClientError> LiveCatalogueBackend::load_profiles() const {
  return client_.profiles();
}

std::expected<std::string, client::ClientError> LiveCatalogueBackend::load_book_text(std::string_view url,
                                                                                     bool strip_html) const {
  auto text = client_.fetch_text_url(url);
  // Only successful text is stripped; a fetch error is returned unchanged.
  if (text && strip_html) return strip_html_for_reader(*text);
  return text;
}

std::expected<client::Activation, client::ClientError> LiveCatalogueBackend::resolve_activation(
    const client::CatalogItem& item) const {
  return client::resolve_activation(client_, item);
}

std::expected<client::CatalogList, client::ClientError> LiveCatalogueBackend::load_tab(
    TabKind tab, std::string_view query) const {
  const std::string_view trimmed = core::trim(query);
  // The query is trimmed first, so "   " counts as no query and an empty view becomes nullopt.
  const std::optional<std::string_view> q = trimmed.empty() ? std::nullopt : std::optional(trimmed);
  // A section that requires a query gets an empty list without any request, rather than an error.
  if (!q && client::row(tab).query == client::SectionQuery::Required) return client::CatalogList{};
  return client_.section_items(tab, q);
}

}  // namespace omb_desktop::tui
