#include "tui/live_backend.h"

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

std::expected<std::vector<client::Profile>, client::ClientError> LiveCatalogueBackend::load_profiles() const {
  auto response = client_.profiles();
  if (!response) return std::unexpected(std::move(response.error()));
  return std::move(response->profiles);
}

std::expected<std::string, client::ClientError> LiveCatalogueBackend::load_book_text(std::string_view url,
                                                                                     bool strip_html) const {
  auto text = client_.fetch_text_url(url);
  if (text && strip_html) return strip_html_for_reader(*text);
  return text;
}

std::expected<client::Activation, client::ClientError> LiveCatalogueBackend::resolve_activation(
    const client::CatalogItem& item) const {
  return client_.resolve_media_stream(item);
}

std::expected<client::CatalogList, client::ClientError> LiveCatalogueBackend::load_tab(
    TabKind tab, std::string_view query) const {
  const std::string_view trimmed = core::trim(query);
  const std::optional<std::string_view> q = trimmed.empty() ? std::nullopt : std::optional(trimmed);
  switch (tab) {
    case TabKind::Home:
      return client_.home_items();
    case TabKind::Films:
      return client_.titles_items(q);
    case TabKind::Channels:
      return client_.channels_items();
    case TabKind::Books:
      return client_.books_items(q);
    case TabKind::Audiobooks:
      return client_.audiobooks_items(q);
    case TabKind::RadioDrama:
      return client_.radio_drama_items(q);
    case TabKind::Music:
      return client_.music_items(q);
    case TabKind::Art:
      return client_.art_items(q);
    case TabKind::Objects:
      return client_.objects_items(q);
    case TabKind::Search:
      if (!q) return client::CatalogList{};
      return client_.search_items(*q);
  }
  return client::CatalogList{};
}

}  // namespace omb_desktop::tui
