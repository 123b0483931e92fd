#include "tui/live_backend.h"

#include "core/utf8.h"
#include "tui/reader.h"

namespace omb_desktop::tui {

namespace {

using Items = std::expected<std::vector<client::CatalogItem>, client::ClientError>;

// The answer converted into items, or its error passed on.
template <class Response, class Convert>
Items convert(std::expected<Response, client::ClientError> response, Convert to_items) {
  if (!response) return std::unexpected(std::move(response.error()));
  return to_items(std::move(*response));
}

}  // namespace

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

Items LiveCatalogueBackend::load_tab(TabKind tab, std::string_view query) const {
  const std::string_view trimmed = core::trim(query);
  const std::optional<std::string_view> q = trimmed.empty() ? std::nullopt : std::optional(trimmed);
  switch (tab) {
    case TabKind::Home:
      return convert(client_.home(), client::items_from_home);
    case TabKind::Films:
      return convert(client_.titles(q), client::items_from_titles);
    case TabKind::Channels:
      return convert(client_.channels(), client::items_from_channels);
    case TabKind::Books:
      return convert(client_.books(q), client::items_from_books);
    case TabKind::Audiobooks:
      return convert(client_.audiobooks(q), client::items_from_audiobooks);
    case TabKind::RadioDrama:
      return convert(client_.radio_drama(q), client::items_from_radio_drama);
    case TabKind::Music:
      return convert(client_.music(q), client::items_from_music);
    case TabKind::Art:
      return convert(client_.art(q), client::items_from_art);
    case TabKind::Objects:
      return convert(client_.objects(q), client::items_from_objects);
    case TabKind::Search:
      if (!q) return std::vector<client::CatalogItem>{};
      return convert(client_.search(*q), client::items_from_search);
  }
  return std::vector<client::CatalogItem>{};
}

}  // namespace omb_desktop::tui
