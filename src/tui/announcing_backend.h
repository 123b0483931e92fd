#pragma once
// A catalogue backend that says what it is about to load before every request that
// blocks, so that the interactive browser can show it while the user waits.
#include "tui/backend.h"

#include <functional>
#include <string>

namespace omb_desktop::tui {

class AnnouncingBackend final : public CatalogueBackend {
 public:
  // `announce` gets a status text ("Loading /api/v1/titles ...") and should show it.
  AnnouncingBackend(CatalogueBackend& inner, std::function<void(std::string)> announce)
      : inner_(inner), announce_(std::move(announce)) {}

  void set_profile(std::optional<std::string> profile) override {
    inner_.set_profile(std::move(profile));
  }
  [[nodiscard]] std::expected<client::ProfileList, client::ClientError> load_profiles()
      const override;
  [[nodiscard]] std::expected<std::string, client::ClientError> load_book_text(
      std::string_view url, bool strip_html) const override;
  [[nodiscard]] std::expected<client::Activation, client::ClientError> resolve_activation(
      const client::CatalogItem& item) const override;
  [[nodiscard]] std::expected<client::CatalogList, client::ClientError> load_tab(
      TabKind tab, std::string_view query) const override;

 private:
  CatalogueBackend& inner_;
  std::function<void(std::string)> announce_;
};

}  // namespace omb_desktop::tui
