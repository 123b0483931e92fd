#pragma once
// What each key does, screen by screen.
#include "tui/backend.h"
#include "tui/keys.h"
#include "tui/screen.h"
#include "tui/state.h"

#include <cstddef>

namespace omb_desktop::tui {

// The search text is cut off at this many bytes.
inline constexpr std::size_t kSearchInputLimit = 200;

// List movement; the list shows `rows` rows from `scroll` (list_rows of the frame's
// height), pages by as many, and these keep the selection among them.
void select_previous(TuiState& state);
void select_next(TuiState& state, std::size_t rows);
void select_page_up(TuiState& state, std::size_t rows);
void select_page_down(TuiState& state, std::size_t rows);

// Scrolls the list down just far enough for the selection to be on one of its `rows`
// rows, as after a terminal has become lower; nothing moves while it is there already.
void keep_selection_in_view(TuiState& state, std::size_t rows);

// Search prompt editing; no backend involved.
void type_search_character(TuiState& state, char32_t ch);
void erase_search_character(TuiState& state);

// One key press applied to the state: Ctrl-C leaves from any screen, every other key
// goes to the current screen's table. The list and the reader page by what a frame
// `height` rows high shows of them.
[[nodiscard]] SideEffect apply_key(TuiState& state, CatalogueBackend& backend, Key key,
                                   std::size_t height = kFrameHeight);

// A key press while the terminal is too small for the frame: "q" and Ctrl-C leave, as
// that screen says; nothing else acts on a screen that cannot be seen.
[[nodiscard]] SideEffect apply_key_too_small(TuiState& state, Key key);

}  // namespace omb_desktop::tui
