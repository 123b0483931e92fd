#pragma once
// The one seam between the terminal browser and the network: what the browser asks of
// the catalogue. The program uses LiveCatalogueBackend, tests a recording stand-in.
#include "client/activation.h"
#include "client/catalog_item.h"
#include "client/client_error.h"
#include "client/profile_list.h"
#include "client/records.h"
#include "tui/tab_kind.h"

#include <expected>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace omb_desktop::tui {

class CatalogueBackend {
 public:
  virtual ~CatalogueBackend() = default;

  // Chooses the profile for every later request (none: no profile).
  virtual void set_profile(std::optional<std::string> profile) = 0;
  // The site's profiles, for the chooser.
  [[nodiscard]] virtual std::expected<client::ProfileList, client::ClientError> load_profiles() const = 0;
  // A book's text, with its markup stripped for the reader when `strip_html` is set.
  [[nodiscard]] virtual std::expected<std::string, client::ClientError> load_book_text(std::string_view url,
                                                                                       bool strip_html) const = 0;
  // How an item opens; may look its stream up through a detail request.
  [[nodiscard]] virtual std::expected<client::Activation, client::ClientError> resolve_activation(
      const client::CatalogItem& item) const = 0;
  // A section's items; the query filters the sections that take one.
  [[nodiscard]] virtual std::expected<client::CatalogList, client::ClientError> load_tab(
      TabKind tab, std::string_view query) const = 0;

 protected:
  CatalogueBackend() = default;
  CatalogueBackend(const CatalogueBackend&) = default;
  CatalogueBackend(CatalogueBackend&&) = default;
  CatalogueBackend& operator=(const CatalogueBackend&) = default;
  CatalogueBackend& operator=(CatalogueBackend&&) = default;
};

}  // namespace omb_desktop::tui
