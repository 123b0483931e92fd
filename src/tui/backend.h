#pragma once
// The one seam between the terminal browser and the network: what the browser asks of
// the catalogue. The browser's operations take the backend as a type parameter; the
// program uses LiveCatalogueBackend, tests a recording stand-in.
#include "client/activation.h"
#include "client/catalog_item.h"
#include "client/client_error.h"
#include "client/records.h"
#include "tui/tab_kind.h"

#include <concepts>
#include <expected>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace omb_desktop::tui {

template <class B>
concept CatalogueBackend = requires(B& backend, const B& reader, std::optional<std::string> profile,
                                    std::string_view text, bool strip_html, const client::CatalogItem& item,
                                    TabKind tab) {
  // Chooses the profile for every later request (none: no profile).
  { backend.set_profile(profile) } -> std::same_as<void>;
  // The site's profiles, for the chooser.
  { reader.load_profiles() } -> std::same_as<std::expected<std::vector<client::Profile>, client::ClientError>>;
  // A book's text, with its markup stripped for the reader when `strip_html` is set.
  { reader.load_book_text(text, strip_html) } -> std::same_as<std::expected<std::string, client::ClientError>>;
  // How an item opens; may look its stream up through a detail request.
  { reader.resolve_activation(item) } -> std::same_as<std::expected<client::Activation, client::ClientError>>;
  // A section's items; the query filters the sections that take one.
  { reader.load_tab(tab, text) } -> std::same_as<std::expected<client::CatalogList, client::ClientError>>;
};

}  // namespace omb_desktop::tui
