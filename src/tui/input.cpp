#include "tui/input.h"

#include "core/utf8.h"

#include <algorithm>

namespace omb_desktop::tui {

namespace {

// Scrolls the list down just far enough for the selection to be on its last row.
void follow_selection_down(TuiState& state) {
  if (state.selected >= state.scroll + kListPageStep) state.scroll = state.selected - (kListPageStep - 1);
}

}  // namespace

void select_previous(TuiState& state) {
  if (state.selected == 0) return;
  --state.selected;
  if (state.selected < state.scroll) state.scroll = state.selected;
}

void select_next(TuiState& state) {
  if (state.selected + 1 >= state.items.size()) return;
  ++state.selected;
  follow_selection_down(state);
}

void select_page_up(TuiState& state) {
  state.selected = state.selected > kListPageStep ? state.selected - kListPageStep : 0;
  state.scroll = std::min(state.scroll, state.selected);
}

void select_page_down(TuiState& state) {
  if (state.items.empty()) return;
  state.selected = std::min(state.selected + kListPageStep, state.items.size() - 1);
  follow_selection_down(state);
}

void type_search_character(TuiState& state, char32_t ch) {
  if (state.search_input.size() < kSearchInputLimit) core::append_utf8(state.search_input, ch);
}

void erase_search_character(TuiState& state) {
  std::string& text = state.search_input;
  if (text.empty()) return;
  std::size_t start = text.size() - 1;
  while (start > 0 && (static_cast<unsigned char>(text[start]) & 0xC0) == 0x80) --start;
  text.erase(start);
}

}  // namespace omb_desktop::tui
