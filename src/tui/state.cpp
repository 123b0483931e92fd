#include "tui/state.h"

#include "tui/backend.h"

#include <fmt/format.h>

namespace omb_desktop::tui {

const WrappedText& ReaderState::wrapped(std::size_t width) {
  if (!wrapped_ || wrapped_width_ != width) {
    wrapped_ = std::make_shared<const WrappedText>(wrap_document(text_, width));
    wrapped_width_ = width;
  }
  return *wrapped_;
}

void TuiState::refresh(const CatalogueBackend& backend) {
  // Only the Search section is filtered; the others always load whole.
  const std::string_view query = tab == TabKind::Search ? std::string_view(search_query) : std::string_view();
  auto loaded = backend.load_tab(tab, query);
  if (loaded) {
    const std::size_t count = loaded->size();
    replace_items(std::move(*loaded));
    status = fmt::format("Loaded {} items from {}.", count, endpoint(tab));
  } else {
    replace_items({});
    status = fmt::format("Error loading {}: {}", endpoint(tab), loaded.error().message());
  }
}

void TuiState::replace_items(client::CatalogList loaded) {
  items = std::move(loaded);
  selected = 0;
  scroll = 0;
}

}  // namespace omb_desktop::tui
