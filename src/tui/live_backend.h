#pragma once
// The catalogue as the program reaches it: the site's /api/v1 interface through one
// ApiClient, each answer flattened into list items.
#include "client/api_client.h"
#include "tui/backend.h"

#include <expected>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace omb_desktop::tui {

class LiveCatalogueBackend final : public CatalogueBackend {
 public:
  explicit LiveCatalogueBackend(client::ApiClient client) : client_(std::move(client)) {}

  [[nodiscard]] const client::ApiClient& client() const noexcept { return client_; }

  void set_profile(std::optional<std::string> profile) override;
  [[nodiscard]] std::expected<client::ProfileList, client::ClientError> load_profiles() const override;
  [[nodiscard]] std::expected<std::string, client::ClientError> load_book_text(std::string_view url,
                                                                               bool strip_html) const override;
  [[nodiscard]] std::expected<client::Activation, client::ClientError> resolve_activation(
      const client::CatalogItem& item) const override;
  // The section's items; a blank query counts as none, and a section that requires one
  // (Search) asks nothing without it and answers an empty list.
  [[nodiscard]] std::expected<client::CatalogList, client::ClientError> load_tab(
      TabKind tab, std::string_view query) const override;

 private:
  client::ApiClient client_;
};

}  // namespace omb_desktop::tui
