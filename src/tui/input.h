#pragma once
// What each key does, screen by screen.
#include "core/utf8.h"
#include "tui/backend.h"
#include "tui/keys.h"
#include "tui/opening.h"
#include "tui/reader.h"
#include "tui/state.h"

#include <cstddef>
#include <optional>
#include <span>
#include <string>
#include <utility>

#include <fmt/format.h>

namespace omb_desktop::tui {

// The frame is always drawn at this size; the list moves by as many items as it shows.
inline constexpr std::size_t kFrameWidth = 100;
inline constexpr std::size_t kFrameHeight = 30;
inline constexpr std::size_t kListPageStep = 22;

// The search text is cut off at this many bytes.
inline constexpr std::size_t kSearchInputLimit = 200;

enum class CatalogueAction : std::uint8_t {
  Up, Down, PageUp, PageDown, NextTab, PrevTab, Search, ToggleEnergy, Profiles, Quit, Reload, OpenPage, Open,
};
enum class SearchAction : std::uint8_t { Type, Erase, Submit, Cancel };
enum class ChooserAction : std::uint8_t { Up, Down, Choose, Cancel };

template <class Action>
struct KeyBinding {
  Key key;
  Action action;
};

inline constexpr KeyBinding<CatalogueAction> kCatalogueKeys[] = {
    {Key{KeyCode::Up}, CatalogueAction::Up},
    {Key::character('k'), CatalogueAction::Up},
    {Key{KeyCode::Down}, CatalogueAction::Down},
    {Key::character('j'), CatalogueAction::Down},
    {Key{KeyCode::PageUp}, CatalogueAction::PageUp},
    {Key{KeyCode::PageDown}, CatalogueAction::PageDown},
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
inline constexpr KeyBinding<SearchAction> kSearchKeys[] = {
    {Key{KeyCode::Backspace}, SearchAction::Erase},
    {Key{KeyCode::Enter}, SearchAction::Submit},
    {Key{KeyCode::Esc}, SearchAction::Cancel},
};

inline constexpr KeyBinding<ChooserAction> kChooserKeys[] = {
    {Key{KeyCode::Up}, ChooserAction::Up},       {Key::character('k'), ChooserAction::Up},
    {Key{KeyCode::Down}, ChooserAction::Down},   {Key::character('j'), ChooserAction::Down},
    {Key{KeyCode::Enter}, ChooserAction::Choose}, {Key{KeyCode::Esc}, ChooserAction::Cancel},
};

template <class Action>
[[nodiscard]] std::optional<Action> find_action(std::span<const KeyBinding<Action>> bindings, Key key) {
  for (const auto& binding : bindings) {
    if (binding.key == key) return binding.action;
  }
  return std::nullopt;
}

// List movement; the list shows kListPageStep rows from `scroll`, and these keep the
// selection among them.
void select_previous(TuiState& state);
void select_next(TuiState& state);
void select_page_up(TuiState& state);
void select_page_down(TuiState& state);

// Search prompt editing; no backend involved.
void type_search_character(TuiState& state, char32_t ch);
void erase_search_character(TuiState& state);

template <CatalogueBackend Backend>
[[nodiscard]] SideEffect handle_catalogue_key(TuiState& state, Backend& backend, Key key) {
  const auto action = find_action<CatalogueAction>(kCatalogueKeys, key);
  if (!action) return effect::None{};
  switch (*action) {
    case CatalogueAction::Up:
      select_previous(state);
      break;
    case CatalogueAction::Down:
      select_next(state);
      break;
    case CatalogueAction::PageUp:
      select_page_up(state);
      break;
    case CatalogueAction::PageDown:
      select_page_down(state);
      break;
    case CatalogueAction::NextTab:
      state.tab = next(state.tab);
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
      auto profiles = std::as_const(backend).load_profiles();
      if (profiles) {
        state.profiles = std::move(*profiles);
        state.profile_cursor = 0;
        state.mode = ViewMode::ProfileSelect;
        state.status = "Choose profile (Enter selects, Esc cancels).";
      } else {
        state.status = fmt::format("Failed to fetch /api/v1/profiles: {}", profiles.error().message());
      }
      break;
    }
    case CatalogueAction::Quit:
      state.quit = true;
      return effect::Quit{};
    case CatalogueAction::Reload:
      state.refresh(backend);
      break;
    case CatalogueAction::OpenPage:
      return open_selected_page(state);
    case CatalogueAction::Open:
      return open_selected_item(state, std::as_const(backend));
  }
  return effect::None{};
}

template <CatalogueBackend Backend>
[[nodiscard]] SideEffect handle_search_key(TuiState& state, Backend& backend, Key key) {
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
      if (query.empty()) {
        state.search_query.clear();
        state.status = "Empty search query.";
      } else {
        state.search_query = std::string(query);
        state.tab = TabKind::Search;
        state.refresh(backend);
      }
      break;
    }
    case SearchAction::Cancel:
      state.mode = ViewMode::Catalogue;
      state.status = "Search cancelled.";
      break;
  }
  return effect::None{};
}

template <CatalogueBackend Backend>
[[nodiscard]] SideEffect handle_chooser_key(TuiState& state, Backend& backend, Key key) {
  const auto action = find_action<ChooserAction>(kChooserKeys, key);
  if (!action) return effect::None{};
  switch (*action) {
    case ChooserAction::Up:
      if (state.profile_cursor > 0) --state.profile_cursor;
      break;
    case ChooserAction::Down:
      if (state.profile_cursor + 1 <= state.profiles.size()) ++state.profile_cursor;
      break;
    case ChooserAction::Choose: {
      std::optional<std::string> chosen;
      if (state.profile_cursor > 0) chosen = state.profiles[state.profile_cursor - 1].id;
      backend.set_profile(chosen);
      state.mode = ViewMode::Catalogue;
      state.refresh(backend);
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

// One key press applied to the state: Ctrl-C leaves from any screen, every other key
// goes to the current screen's table.
template <CatalogueBackend Backend>
[[nodiscard]] SideEffect apply_key(TuiState& state, Backend& backend, Key key) {
  if (key.code == KeyCode::CtrlC) {
    state.quit = true;
    return effect::Quit{};
  }
  switch (state.mode) {
    case ViewMode::Catalogue:
      return handle_catalogue_key(state, backend, key);
    case ViewMode::SearchInput:
      return handle_search_key(state, backend, key);
    case ViewMode::ProfileSelect:
      return handle_chooser_key(state, backend, key);
    case ViewMode::Reader:
      return handle_reader_key(state, key, kFrameHeight);
  }
  return effect::None{};
}

}  // namespace omb_desktop::tui
