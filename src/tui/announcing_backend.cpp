/*
 * Wraps another catalogue backend: each blocking request first hands a status text to the announce
 * callback, then forwards the same arguments to the inner backend and returns its result
 * unchanged.
 */
#include "tui/announcing_backend.h"

#include "core/utf8.h"

#include <fmt/format.h>

namespace omb_desktop::tui {

std::expected<client::ProfileList, client::ClientError> AnnouncingBackend::load_profiles() const {
  announce_("Loading profiles from /api/v1/profiles ...");
  return inner_.load_profiles();
}

std::expected<std::string, client::ClientError> AnnouncingBackend::load_book_text(
    std::string_view url, bool strip_html) const {
  announce_(fmt::format("Loading book text from {} ...", url));
  return inner_.load_book_text(url, strip_html);
}

std::expected<client::Activation, client::ClientError> AnnouncingBackend::resolve_activation(
    const client::CatalogItem& item) const {
  // The item's title is shown because resolving may need a detail request before the item opens.
  announce_(fmt::format("Opening {} ...", item.title));
  return inner_.resolve_activation(item);
}

std::expected<client::CatalogList, client::ClientError> AnnouncingBackend::load_tab(
    TabKind tab, std::string_view query) const {
  // A section that needs a query asks nothing without one: nothing to wait for.
  if (!core::is_blank(query) || client::row(tab).query != client::SectionQuery::Required)
    announce_(fmt::format("Loading {} ...", endpoint(tab)));
  // The inner call runs whether or not anything was announced, so the result and any error are the
  // inner backend's own.
  return inner_.load_tab(tab, query);
}

}  // namespace omb_desktop::tui
