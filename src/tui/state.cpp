#include "tui/state.h"

namespace omb_desktop::tui {

const WrappedText& ReaderState::wrapped(std::size_t width) {
  if (!wrapped_ || wrapped_width_ != width) {
    wrapped_ = std::make_shared<const WrappedText>(wrap_document(text_, width));
    wrapped_width_ = width;
  }
  return *wrapped_;
}

void TuiState::replace_items(client::CatalogList loaded) {
  items = std::move(loaded);
  selected = 0;
  scroll = 0;
}

}  // namespace omb_desktop::tui
