/*
 * Keeps the reader's wrapped text cached per width and measure, and reloads the current section
 * into TuiState, resetting its selection.
 */
#include "tui/state.h"

#include "tui/backend.h"

#include <algorithm>
#include <optional>

#include <fmt/format.h>

namespace omb_desktop::tui {

const WrappedText& ReaderState::wrapped(std::size_t width, TextMeasure measure) {
  if (!wrapped_ || wrapped_width_ != width || wrapped_measure_ != measure) {
    // Where the first visible line begins in the text, before the text is wrapped anew.
    std::optional<std::size_t> place;
    if (wrapped_ && scroll > 0) {
      place = wrapped_->line_offset(
          text_, static_cast<std::size_t>(std::min<std::uint64_t>(scroll, wrapped_->size() - 1)));
    }
    wrapped_ = std::make_shared<const WrappedText>(wrap_document(text_, width, measure));
    wrapped_width_ = width;
    wrapped_measure_ = measure;
    if (place) scroll = wrapped_->line_at(text_, *place);
  }
  return *wrapped_;
}

void TuiState::refresh(const CatalogueBackend& backend) {
  // Only the Search section is filtered; the others always load whole.
  const std::string_view query =
      tab == TabKind::Search ? std::string_view(search_query) : std::string_view();
  auto loaded = backend.load_tab(tab, query);
  if (loaded) {
    // Counted before the move empties `loaded`.
    const std::size_t count = loaded->size();
    replace_items(std::move(*loaded));
    status = fmt::format("Loaded {} items from {}.", count, endpoint(tab));
  } else {
    // On error the list is emptied, so no earlier items are shown under the error.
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
