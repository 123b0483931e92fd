#pragma once
// What each key does, screen by screen.
#include "tui/backend.h"
#include "tui/keys.h"
#include "tui/state.h"

#include <cstddef>
#include <string_view>

namespace omb_desktop::tui {

// The frame is always drawn at this size; the list moves by as many items as it shows.
inline constexpr std::size_t kFrameWidth = 100;
inline constexpr std::size_t kFrameHeight = 30;
inline constexpr std::size_t kListPageStep = 22;

// The search text is cut off at this many bytes.
inline constexpr std::size_t kSearchInputLimit = 200;

// The status when the chosen profile's identifier cannot be sent (config/profile_id.h).
inline constexpr std::string_view kUnusableProfileStatus =
    "Profile unchanged: its identifier cannot be used.";

// List movement; the list shows kListPageStep rows from `scroll`, and these keep the
// selection among them.
void select_previous(TuiState& state);
void select_next(TuiState& state);
void select_page_up(TuiState& state);
void select_page_down(TuiState& state);

// Search prompt editing; no backend involved.
void type_search_character(TuiState& state, char32_t ch);
void erase_search_character(TuiState& state);

// One key press applied to the state: Ctrl-C leaves from any screen, every other key
// goes to the current screen's table.
[[nodiscard]] SideEffect apply_key(TuiState& state, CatalogueBackend& backend, Key key);

}  // namespace omb_desktop::tui
