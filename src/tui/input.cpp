/*
 * Turns each key press into a change of `TuiState`, with one key table per screen. `apply_key`
 * handles Ctrl-C itself and sends every other key, by `state.mode`, to the handler for the
 * catalogue, the search prompt or the profile chooser, or to `handle_reader_key`. Each handler
 * looks the key up with `find_action`, and a key that is not in its table does nothing. Handlers
 * move the selection, switch the mode and write the status line, and some call the backend to
 * reload or to change profile. The list movement functions keep `selected` on one of the `rows`
 * rows that start at `scroll`.
 */
#include "tui/input.h"

#include "config/profile_id.h"
#include "core/utf8.h"
#include "tui/opening.h"
#include "tui/reader.h"

#include <algorithm>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <utility>

#include <fmt/format.h>

namespace omb_desktop::tui {

namespace {

enum class CatalogueAction : std::uint8_t {
  Up,
  Down,
  PageUp,
  PageDown,
  First,
  Last,
  NextTab,
  PrevTab,
  Search,
  ToggleEnergy,
  Profiles,
  Quit,
  Reload,
  OpenPage,
  Open,
};
enum class SearchAction : std::uint8_t { Type, Erase, Submit, Cancel };
enum class ChooserAction : std::uint8_t { Up, Down, Choose, Cancel };

// Arrows and j/k move the selection, Tab/Right and BackTab/Left step through the tabs, and Enter
// opens the selected item.
constexpr KeyBinding<CatalogueAction> kCatalogueKeys[] = {
    {Key{KeyCode::Up}, CatalogueAction::Up},
    {Key::character('k'), CatalogueAction::Up},
    {Key{KeyCode::Down}, CatalogueAction::Down},
    {Key::character('j'), CatalogueAction::Down},
    {Key{KeyCode::PageUp}, CatalogueAction::PageUp},
    {Key{KeyCode::PageDown}, CatalogueAction::PageDown},
    {Key{KeyCode::Home}, CatalogueAction::First},
    {Key{KeyCode::End}, CatalogueAction::Last},
    {Key{KeyCode::Tab}, CatalogueAction::NextTab},
    {Key{KeyCode::Right}, CatalogueAction::NextTab},
    {Key{KeyCode::BackTab}, CatalogueAction::PrevTab},
    {Key{KeyCode::Left}, CatalogueAction::PrevTab},
    {Key::character('/'), CatalogueAction::Search},
    {Key::character('e'), CatalogueAction::ToggleEnergy},
    {Key::character('p'), CatalogueAction::Profiles},
    {Key::character('q'), CatalogueAction::Quit},
    {Key::character('r'), CatalogueAction::Reload},
    {Key::character('o'), CatalogueAction::OpenPage},
    {Key{KeyCode::Enter}, CatalogueAction::Open},
};

// Every character types itself at the search prompt, "q" and "/" included.
constexpr KeyBinding<SearchAction> kSearchKeys[] = {
    {Key{KeyCode::Backspace}, SearchAction::Erase},
    {Key{KeyCode::Enter}, SearchAction::Submit},
    {Key{KeyCode::Esc}, SearchAction::Cancel},
};

constexpr KeyBinding<ChooserAction> kChooserKeys[] = {
    {Key{KeyCode::Up}, ChooserAction::Up},        {Key::character('k'), ChooserAction::Up},
    {Key{KeyCode::Down}, ChooserAction::Down},    {Key::character('j'), ChooserAction::Down},
    {Key{KeyCode::Enter}, ChooserAction::Choose}, {Key{KeyCode::Esc}, ChooserAction::Cancel},
};

// `rows` is how many list rows the frame shows; paging and scrolling use it.
SideEffect handle_catalogue_key(TuiState& state, CatalogueBackend& backend, Key key,
                                std::size_t rows) {
  const auto action = find_action<CatalogueAction>(kCatalogueKeys, key);
  if (!action) return effect::None{};
  switch (*action) {
    case CatalogueAction::Up:
      select_previous(state);
      break;
    case CatalogueAction::Down:
      select_next(state, rows);
      break;
    case CatalogueAction::PageUp:
      select_page_up(state, rows);
      break;
    case CatalogueAction::PageDown:
      select_page_down(state, rows);
      break;
    case CatalogueAction::First:
      // Scroll is reset as well, so the first item is on the top row.
      state.selected = 0;
      state.scroll = 0;
      break;
    case CatalogueAction::Last:
      // An empty list has no last index, since size() - 1 would wrap around.
      if (state.items.empty()) break;
      state.selected = state.items.size() - 1;
      keep_selection_in_view(state, rows);
      break;
    case CatalogueAction::NextTab:
      state.tab = next(state.tab);
      // Changing tab reloads the list through the backend.
      state.refresh(backend);
      break;
    case CatalogueAction::PrevTab:
      state.tab = prev(state.tab);
      state.refresh(backend);
      break;
    case CatalogueAction::Search:
      state.mode = ViewMode::SearchInput;
      state.status = "Search query (Enter to submit, Esc to cancel):";
      break;
    case CatalogueAction::ToggleEnergy:
      state.show_energy = !state.show_energy;
      break;
    case CatalogueAction::Profiles: {
      auto profiles = backend.load_profiles();
      // On failure the mode stays Catalogue and only the status line changes.
      if (profiles) {
        state.profiles = std::move(*profiles);
        // Cursor 0 is the default entry with no profile, and cursor i picks profiles[i - 1].
        state.profile_cursor = 0;
        state.mode = ViewMode::ProfileSelect;
        state.status = "Choose profile (Enter selects, Esc cancels).";
      } else {
        state.status =
            fmt::format("Failed to fetch /api/v1/profiles: {}", profiles.error().message());
      }
      break;
    }
    case CatalogueAction::Quit:
      // `quit` is set and Quit is also returned, so both the state and the caller see that the
      // user is leaving.
      state.quit = true;
      return effect::Quit{};
    case CatalogueAction::Reload:
      state.refresh(backend);
      break;
    case CatalogueAction::OpenPage:
      return open_selected_page(state);
    case CatalogueAction::Open:
      return open_selected_item(state, backend);
  }
  return effect::None{};
}

SideEffect handle_search_key(TuiState& state, CatalogueBackend& backend, Key key) {
  // Every character key is typed, so only non-character keys are looked up in `kSearchKeys`.
  const auto action = key.code == KeyCode::Char ? std::optional(SearchAction::Type)
                                                : find_action<SearchAction>(kSearchKeys, key);
  if (!action) return effect::None{};
  switch (*action) {
    case SearchAction::Type:
      type_search_character(state, key.ch);
      break;
    case SearchAction::Erase:
      erase_search_character(state);
      break;
    case SearchAction::Submit: {
      const std::string_view query = core::trim(state.search_input);
      state.mode = ViewMode::Catalogue;
      // A blank query leaves the tab as it was and clears the previous query.
      if (query.empty()) {
        state.search_query.clear();
        state.status = "Empty search query.";
      } else {
        state.search_query = std::string(query);
        // Submitting switches to the Search tab and loads its results.
        state.tab = TabKind::Search;
        state.refresh(backend);
      }
      break;
    }
    case SearchAction::Cancel:
      // `search_input` and `search_query` are kept as they were.
      state.mode = ViewMode::Catalogue;
      state.status = "Search cancelled.";
      break;
  }
  return effect::None{};
}

SideEffect handle_chooser_key(TuiState& state, CatalogueBackend& backend, Key key) {
  const auto action = find_action<ChooserAction>(kChooserKeys, key);
  if (!action) return effect::None{};
  switch (*action) {
    case ChooserAction::Up:
      if (state.profile_cursor > 0) --state.profile_cursor;
      break;
    case ChooserAction::Down:
      // The cursor runs from 0 to profiles.size(), one more than the number of profiles because of
      // the default entry at 0.
      if (state.profile_cursor + 1 <= state.profiles.size()) ++state.profile_cursor;
      break;
    case ChooserAction::Choose: {
      std::optional<std::string> chosen;
      // With cursor 0, `chosen` stays empty, which means the default profile.
      if (state.profile_cursor > 0) chosen = state.profiles[state.profile_cursor - 1].id;
      // An identifier that no request may carry (the client sends it trimmed) is not
      // taken: the profile in use stays, and the chooser stays open for another one.
      if (chosen && config::profile_id_problem(core::trim(*chosen))) {
        state.status = std::string(kUnusableProfileStatus);
        break;
      }
      // The profile is set before the refresh, so the reload uses it.
      backend.set_profile(chosen);
      state.mode = ViewMode::Catalogue;
      state.refresh(backend);
      // This is written after the refresh, so it is the status left once the key has been handled.
      state.status = fmt::format("Active profile: {}", chosen.value_or("adult (default)"));
      break;
    }
    case ChooserAction::Cancel:
      state.mode = ViewMode::Catalogue;
      state.status = "Profile unchanged.";
      break;
  }
  return effect::None{};
}

}  // namespace

void select_previous(TuiState& state) {
  if (state.selected == 0) return;
  --state.selected;
  // The view scrolls up only when the selection rises above the top row.
  if (state.selected < state.scroll) state.scroll = state.selected;
}

void select_next(TuiState& state, std::size_t rows) {
  // Nothing happens on the last item or on an empty list, and the + 1 keeps the check clear of
  // size() - 1 wrapping around.
  if (state.selected + 1 >= state.items.size()) return;
  ++state.selected;
  keep_selection_in_view(state, rows);
}

void select_page_up(TuiState& state, std::size_t rows) {
  // The selection stops at 0. For example, selected 25 with rows 10 gives 15, and selected 7 gives
  // 0. Scroll then follows if the selection is now above the top row.
  state.selected = state.selected > rows ? state.selected - rows : 0;
  state.scroll = std::min(state.scroll, state.selected);
}

void select_page_down(TuiState& state, std::size_t rows) {
  if (state.items.empty()) return;
  // The selection stops at the last item. For example, with 30 items, selected 25 and rows 10, it
  // becomes 29.
  state.selected = std::min(state.selected + rows, state.items.size() - 1);
  keep_selection_in_view(state, rows);
}

void keep_selection_in_view(TuiState& state, std::size_t rows) {
  // `rows` is treated as at least 1 so that rows - 1 cannot wrap. For example, selected 12, scroll
  // 0 and rows 10 set scroll to 3, which puts the selection on the bottom row. This function never
  // scrolls up.
  rows = std::max<std::size_t>(rows, 1);
  if (state.selected >= state.scroll + rows) state.scroll = state.selected - (rows - 1);
}

void type_search_character(TuiState& state, char32_t ch) {
  // Whole characters are appended, and no more once the text has reached the limit.
  if (state.search_input.size() < kSearchInputLimit) core::append_utf8(state.search_input, ch);
}

void erase_search_character(TuiState& state) {
  std::string& text = state.search_input;
  if (text.empty()) return;
  std::size_t start = text.size() - 1;
  while (start > 0 && (static_cast<unsigned char>(text[start]) & 0xC0) == 0x80) --start;
  text.erase(start);
}

SideEffect apply_key(TuiState& state, CatalogueBackend& backend, Key key, std::size_t height) {
  // Ctrl-C is checked before the mode, so it still leaves at the search prompt, where other keys
  // are typed.
  if (key.code == KeyCode::CtrlC) {
    state.quit = true;
    return effect::Quit{};
  }
  switch (state.mode) {
    case ViewMode::Catalogue:
      // The catalogue pages by the list rows that fit in `height`, and the reader is given the
      // height itself.
      return handle_catalogue_key(state, backend, key, list_rows(height));
    case ViewMode::SearchInput:
      return handle_search_key(state, backend, key);
    case ViewMode::ProfileSelect:
      return handle_chooser_key(state, backend, key);
    case ViewMode::Reader:
      return handle_reader_key(state, key, height);
  }
  return effect::None{};
}

SideEffect apply_key_too_small(TuiState& state, Key key) {
  // Only Ctrl-C and "q" act here, and every other key is dropped.
  if (key.code != KeyCode::CtrlC && !key.is_char('q')) return effect::None{};
  state.quit = true;
  return effect::Quit{};
}

}  // namespace omb_desktop::tui
