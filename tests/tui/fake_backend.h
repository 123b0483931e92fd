#pragma once
// A stand-in catalogue for the key handling tests: answers from tables set up by the
// test, and a log of every call made to it.
#include "tui/backend.h"

#include <map>
#include <optional>
#include <string>
#include <vector>

#include <fmt/format.h>

namespace omb_desktop::tui::testing {

class FakeBackend final : public CatalogueBackend {
 public:
  // Answers, set by the test. A tab without an entry answers an empty list.
  std::map<TabKind, std::expected<client::CatalogList, client::ClientError>> tabs;
  std::expected<client::ProfileList, client::ClientError> profiles;
  std::map<std::string, std::expected<std::string, client::ClientError>> texts;  // by address
  std::map<std::string, std::expected<client::Activation, client::ClientError>> activations;  // by item id

  // What was asked, in order: "load_tab Films 'q'", "set_profile kids", ...
  mutable std::vector<std::string> calls;
  std::optional<std::string> profile;

  void set_profile(std::optional<std::string> chosen) override {
    calls.push_back("set_profile " + chosen.value_or("(none)"));
    profile = std::move(chosen);
  }

  [[nodiscard]] std::expected<client::ProfileList, client::ClientError> load_profiles() const override {
    calls.emplace_back("load_profiles");
    return profiles;
  }

  [[nodiscard]] std::expected<std::string, client::ClientError> load_book_text(std::string_view url,
                                                                               bool strip_html) const override {
    calls.push_back(fmt::format("load_book_text {} {}", url, strip_html ? "html" : "plain"));
    auto found = texts.find(std::string(url));
    if (found == texts.end()) return std::unexpected(client::ClientError::api_status(std::string(url), 404, "gone"));
    return found->second;
  }

  [[nodiscard]] std::expected<client::Activation, client::ClientError> resolve_activation(
      const client::CatalogItem& item) const override {
    calls.push_back("resolve_activation " + item.id);
    auto found = activations.find(item.id);
    if (found == activations.end()) {
      return std::unexpected(client::ClientError::api_status("/api/v1/titles/" + item.id, 404, "not found"));
    }
    return found->second;
  }

  [[nodiscard]] std::expected<client::CatalogList, client::ClientError> load_tab(
      TabKind tab, std::string_view query) const override {
    calls.push_back(fmt::format("load_tab {} '{}'", label(tab), query));
    auto found = tabs.find(tab);
    if (found == tabs.end()) return client::CatalogList{};
    return found->second;
  }
};

// An item with the fields the browser shows.
inline client::CatalogItem item(std::string id, std::string title, bool plays = true, std::string subtitle = {}) {
  client::CatalogItem it;
  it.section = "Films";
  it.kind = "film";
  it.id = id;
  it.title = std::move(title);
  it.subtitle = std::move(subtitle);
  it.page = "https://example.org/watch/" + id;
  it.in_app.plays = plays;
  return it;
}

// `count` items with ids "0", "1", ...
inline client::CatalogList items(std::size_t count) {
  client::CatalogList out;
  for (std::size_t i = 0; i < count; ++i) out.push_back(item(std::to_string(i), "Item " + std::to_string(i)));
  return out;
}

}  // namespace omb_desktop::tui::testing
