/*
 * Tests the key handling of the text browser: apply_key changes a TuiState, returns the side
 * effect to perform, and calls the FakeBackend only when a key needs data, so its call log shows
 * which keys load what. Also covered are apply_key_too_small for a screen too small to draw,
 * keep_selection_in_view after the terminal shrinks, TuiState::refresh and the starting state.
 */
#include "tui/input.h"

#include "tui/fake_backend.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace omb_desktop::tui {
namespace {

using testing::FakeBackend;
using Calls = std::vector<std::string>;

// Expected return values: most keys give None, the quitting keys give Quit.
const SideEffect kNone = effect::None{};
const SideEffect kQuit = effect::Quit{};

Key ch(char32_t c) {
  return Key::character(c);
}
Key key(KeyCode code) {
  return Key{code};
}

// A list of `count` items with ids "0", "1", ..., with the given selection and scroll, in the
// default mode and tab.
TuiState list_of(std::size_t count, std::size_t selected = 0, std::size_t scroll = 0) {
  TuiState state;
  state.items = testing::items(count);
  state.selected = selected;
  state.scroll = scroll;
  return state;
}

TEST(CatalogueKeys, MoveTheSelectionAndKeepItOnScreen) {
  struct Case {
    std::size_t count, selected, scroll;
    Key key;
    std::size_t to_selected, to_scroll;
  };
  // With no height given the list shows 22 rows, as in the height-30 case below. Down from 21 to
  // 22 scrolls by one. PageDown from 10 moves 22 to 32 and scrolls to 32 - 21 = 11; from 90 it
  // stops at the last item, 99, with scroll 99 - 21 = 78. PageUp from 50 to 28, above scroll 40,
  // brings scroll to 28; with scroll 20 the item is already visible and scroll stays.
  const Case cases[] = {
      {5, 2, 0, key(KeyCode::Down), 3, 0},
      {5, 2, 0, ch('j'), 3, 0},
      {5, 4, 0, key(KeyCode::Down), 4, 0},  // the last item stays selected
      {30, 21, 0, key(KeyCode::Down), 22, 1},
      {30, 2, 0, key(KeyCode::Up), 1, 0},
      {30, 2, 0, ch('k'), 1, 0},
      {30, 0, 0, key(KeyCode::Up), 0, 0},
      {30, 5, 5, key(KeyCode::Up), 4, 4},
      {5, 0, 0, key(KeyCode::PageDown), 4, 0},
      {100, 0, 0, key(KeyCode::PageDown), 22, 1},
      {100, 90, 70, key(KeyCode::PageDown), 99, 78},
      {100, 10, 0, key(KeyCode::PageDown), 32, 11},
      {30, 10, 3, key(KeyCode::PageUp), 0, 0},
      {100, 50, 40, key(KeyCode::PageUp), 28, 28},
      {100, 50, 20, key(KeyCode::PageUp), 28, 20},
      {0, 0, 0, key(KeyCode::Down), 0, 0},
      {0, 0, 0, key(KeyCode::PageDown), 0, 0},
      {0, 0, 0, key(KeyCode::PageUp), 0, 0},
      // Home and End (read only in the interactive mode): the first and the last item.
      {100, 50, 40, key(KeyCode::Home), 0, 0},
      {100, 5, 0, key(KeyCode::End), 99, 78},
      {10, 5, 0, key(KeyCode::End), 9, 0},
      {0, 0, 0, key(KeyCode::End), 0, 0},
  };
  for (const auto& c : cases) {
    FakeBackend backend;
    TuiState state = list_of(c.count, c.selected, c.scroll);
    EXPECT_EQ(apply_key(state, backend, c.key), kNone);
    EXPECT_EQ(state.selected, c.to_selected)
        << c.count << " " << c.selected << " key " << int(c.key.code);
    EXPECT_EQ(state.scroll, c.to_scroll)
        << c.count << " " << c.selected << " key " << int(c.key.code);
    EXPECT_TRUE(backend.calls.empty());
  }
}

// In a lower terminal the list shows fewer rows: the keys keep the selection among them
// and page by as many; the reader pages by what its text rows show.
TEST(CatalogueKeys, PageByWhatALowerFrameShows) {
  struct Case {
    std::size_t height, count, selected, scroll;
    Key key;
    std::size_t to_selected, to_scroll;
  };
  // The cases fit list rows of height minus eight. Height 24 gives 16: Down from 15 to 16 scrolls
  // to 1, Down from 14 to 15 does not. Height 12 gives 4, and height 30 gives 22, the same as with
  // no height.
  const Case cases[] = {
      {24, 30, 15, 0, key(KeyCode::Down), 16, 1},
      {24, 30, 14, 0, key(KeyCode::Down), 15, 0},
      {24, 100, 0, 0, key(KeyCode::PageDown), 16, 1},
      {24, 100, 50, 40, key(KeyCode::PageUp), 34, 34},
      {12, 30, 3, 0, ch('j'), 4, 1},
      {12, 100, 0, 0, key(KeyCode::PageDown), 4, 1},
      {30, 100, 0, 0, key(KeyCode::PageDown), 22, 1},
  };
  for (const auto& c : cases) {
    FakeBackend backend;
    TuiState state = list_of(c.count, c.selected, c.scroll);
    EXPECT_EQ(apply_key(state, backend, c.key, c.height), kNone);
    EXPECT_EQ(state.selected, c.to_selected) << "height " << c.height << " from " << c.selected;
    EXPECT_EQ(state.scroll, c.to_scroll) << "height " << c.height << " from " << c.selected;
  }

  FakeBackend backend;
  TuiState reading;
  reading.mode = ViewMode::Reader;
  reading.reader = ReaderState("Book", "text");
  // The reader pages by 18 at height 24, two rows more than the list's 16 at that height.
  EXPECT_EQ(apply_key(reading, backend, key(KeyCode::PageDown), 24), kNone);
  EXPECT_EQ(reading.reader.scroll, 18u);
}

// When the terminal has become lower, the list scrolls just far enough for the selection
// to stay on screen.
TEST(CatalogueKeys, TheSelectionStaysInViewOfAShorterList) {
  struct Case {
    std::size_t selected, scroll, rows, to_scroll;
  };
  // When the selection is below the last visible row, scroll becomes selected - rows + 1: 20 in 16
  // rows gives 5, 9 in 4 rows gives 6. When it is already visible, as 20 with scroll 5 in 16 rows
  // (rows 5 to 20), the scroll is kept.
  const Case cases[] = {
      {20, 0, 16, 5}, {15, 0, 16, 0}, {16, 0, 16, 1}, {20, 5, 16, 5},
      {21, 0, 22, 0}, {0, 0, 4, 0},   {9, 3, 4, 6},
  };
  for (const auto& c : cases) {
    TuiState state = list_of(30, c.selected, c.scroll);
    keep_selection_in_view(state, c.rows);
    EXPECT_EQ(state.scroll, c.to_scroll) << c.selected << " " << c.scroll << " " << c.rows;
    EXPECT_EQ(state.selected, c.selected);
  }
}

// On the too-small screen only "q" and Ctrl-C act, whatever screen is behind it: nothing
// else changes a state that cannot be seen.
TEST(TooSmallKeys, OnlyQAndCtrlCAct) {
  for (ViewMode mode :
       {ViewMode::Catalogue, ViewMode::SearchInput, ViewMode::ProfileSelect, ViewMode::Reader}) {
    // Keys that act elsewhere (moving, opening, searching, typing, erasing) leave mode, selection,
    // input and quit flag as they were and return None.
    for (Key k : {key(KeyCode::Down), ch('j'), key(KeyCode::Enter), ch('/'), key(KeyCode::Esc),
                  ch('b'), key(KeyCode::Tab), key(KeyCode::Backspace)}) {
      TuiState state = list_of(5, 2);
      state.mode = mode;
      state.search_input = "abc";
      EXPECT_EQ(apply_key_too_small(state, k), kNone);
      EXPECT_EQ(state.mode, mode);
      EXPECT_EQ(state.selected, 2u);
      EXPECT_EQ(state.search_input, "abc");
      EXPECT_FALSE(state.quit);
    }
    // q quits even behind the search prompt, where apply_key would type it.
    for (Key k : {ch('q'), key(KeyCode::CtrlC)}) {
      TuiState state;
      state.mode = mode;
      EXPECT_EQ(apply_key_too_small(state, k), kQuit);
      EXPECT_TRUE(state.quit);
    }
  }
}

TEST(CatalogueKeys, SwitchSectionsAndReload) {
  FakeBackend backend;
  backend.tabs[TabKind::Films] = testing::items(3);
  TuiState state = list_of(5, 4, 2);
  // Tab goes from Home to Films, loads it, and resets selection and scroll to the first row; Films
  // answers from /api/v1/titles.
  EXPECT_EQ(apply_key(state, backend, key(KeyCode::Tab)), kNone);
  EXPECT_EQ(state.tab, TabKind::Films);
  EXPECT_EQ(state.items.size(), 3u);
  EXPECT_EQ(state.selected, 0u);
  EXPECT_EQ(state.scroll, 0u);
  EXPECT_EQ(state.status, "Loaded 3 items from /api/v1/titles.");
  EXPECT_EQ(apply_key(state, backend, key(KeyCode::Right)), kNone);
  EXPECT_EQ(state.tab, TabKind::Channels);
  EXPECT_EQ(apply_key(state, backend, key(KeyCode::BackTab)), kNone);
  EXPECT_EQ(apply_key(state, backend, key(KeyCode::Left)), kNone);
  EXPECT_EQ(state.tab, TabKind::Home);
  // Left from Home wraps to Search, so Search sits before Home in the order, with Objects before
  // it as a later test shows. Every switch and the r reload load the tab with an empty query.
  EXPECT_EQ(apply_key(state, backend, key(KeyCode::Left)), kNone);
  EXPECT_EQ(state.tab, TabKind::Search);
  EXPECT_EQ(apply_key(state, backend, ch('r')), kNone);
  // The fake has no answer set for Search, so it gets an empty list and 0 items.
  EXPECT_EQ(state.status, "Loaded 0 items from /api/v1/search.");
  EXPECT_EQ(backend.calls, (Calls{"load_tab Films ''", "load_tab Channels ''", "load_tab Films ''",
                                  "load_tab Home ''", "load_tab Search ''", "load_tab Search ''"}));
}

TEST(CatalogueKeys, TogglesTheMeterOpensThePromptAndQuits) {
  FakeBackend backend;
  TuiState state = list_of(3);
  // e toggles the meter, which is on at the start.
  EXPECT_EQ(apply_key(state, backend, ch('e')), kNone);
  EXPECT_FALSE(state.show_energy);
  EXPECT_EQ(apply_key(state, backend, ch('e')), kNone);
  EXPECT_TRUE(state.show_energy);

  // Opening the prompt with / keeps the text already typed.
  state.search_input = "earlier";
  EXPECT_EQ(apply_key(state, backend, ch('/')), kNone);
  EXPECT_EQ(state.mode, ViewMode::SearchInput);
  EXPECT_EQ(state.status, "Search query (Enter to submit, Esc to cancel):");
  EXPECT_EQ(state.search_input, "earlier");

  TuiState other = list_of(3);
  const std::string before = other.status;
  // In the list these keys do nothing at all, not even change the status, and a capital Q does not
  // quit.
  for (Key k : {key(KeyCode::Backspace), key(KeyCode::Esc), ch('x'), ch('Q'), ch(U'\u00e9')}) {
    EXPECT_EQ(apply_key(other, backend, k), kNone);
  }
  EXPECT_EQ(other.status, before);
  EXPECT_EQ(other.mode, ViewMode::Catalogue);

  EXPECT_EQ(apply_key(other, backend, ch('q')), kQuit);
  EXPECT_TRUE(other.quit);
  EXPECT_TRUE(backend.calls.empty());
}

TEST(CatalogueKeys, CtrlCLeavesFromEveryScreen) {
  for (ViewMode mode :
       {ViewMode::Catalogue, ViewMode::SearchInput, ViewMode::ProfileSelect, ViewMode::Reader}) {
    FakeBackend backend;
    TuiState state;
    state.mode = mode;
    // Ctrl-C quits from each mode; in the search prompt it is not typed into the input.
    EXPECT_EQ(apply_key(state, backend, key(KeyCode::CtrlC)), kQuit);
    EXPECT_TRUE(state.quit);
    EXPECT_EQ(state.search_input, "");
  }
}

TEST(SearchKeys, TypeEraseAndKeepTheText) {
  FakeBackend backend;
  TuiState state;
  state.mode = ViewMode::SearchInput;
  // Any character goes in, q, / and the control character 4 included; arrows, Tab, BackTab and
  // PageDown are ignored while typing.
  for (Key k : {ch('q'), ch('/'), ch(U'\u00e9'), ch(U'\x04'), ch('p'), key(KeyCode::Up),
                key(KeyCode::Tab), key(KeyCode::PageDown), key(KeyCode::BackTab)}) {
    EXPECT_EQ(apply_key(state, backend, k), kNone);
  }
  EXPECT_EQ(state.search_input, "q/\u00e9\x04p");
  EXPECT_EQ(state.mode, ViewMode::SearchInput);
  // Backspace removes whole characters: three presses take p, the character 4 and both bytes of é,
  // leaving "q/".
  for (int i = 0; i < 3; ++i) EXPECT_EQ(apply_key(state, backend, key(KeyCode::Backspace)), kNone);
  EXPECT_EQ(state.search_input, "q/");
  // The third of these presses finds the input empty and changes nothing.
  for (int i = 0; i < 3; ++i) EXPECT_EQ(apply_key(state, backend, key(KeyCode::Backspace)), kNone);
  EXPECT_EQ(state.search_input, "");
  EXPECT_EQ(state.tab, TabKind::Home);
  EXPECT_TRUE(backend.calls.empty());
}

TEST(SearchKeys, KeepTheFirst200Bytes) {
  FakeBackend backend;
  TuiState state;
  state.mode = ViewMode::SearchInput;
  // Only 200 of the 250 characters are kept.
  for (int i = 0; i < 250; ++i) EXPECT_EQ(apply_key(state, backend, ch('a')), kNone);
  EXPECT_EQ(state.search_input, std::string(200, 'a'));
  // Below the limit a character goes in whole, even when it ends beyond it.
  state.search_input = std::string(199, 'a');
  // At 199 bytes, é still goes in whole, making 201 bytes; the b after it is refused because the
  // limit is reached.
  EXPECT_EQ(apply_key(state, backend, ch(U'\u00e9')), kNone);
  EXPECT_EQ(apply_key(state, backend, ch('b')), kNone);
  EXPECT_EQ(state.search_input, std::string(199, 'a') + "\u00e9");
}

TEST(SearchKeys, SubmitSearchesAndBlankSubmitClearsTheQuery) {
  FakeBackend backend;
  backend.tabs[TabKind::Search] = testing::items(2);
  TuiState state = list_of(4, 3);
  state.tab = TabKind::Books;
  state.mode = ViewMode::SearchInput;
  state.search_input = "  the sea ";
  // Enter trims the input to form the query, switches to Search from whatever tab was open, and
  // keeps the untrimmed text for the next prompt.
  EXPECT_EQ(apply_key(state, backend, key(KeyCode::Enter)), kNone);
  EXPECT_EQ(state.mode, ViewMode::Catalogue);
  EXPECT_EQ(state.tab, TabKind::Search);
  EXPECT_EQ(state.search_query, "the sea");
  EXPECT_EQ(state.search_input, "  the sea ");
  EXPECT_EQ(state.items.size(), 2u);
  EXPECT_EQ(state.status, "Loaded 2 items from /api/v1/search.");

  // Another section ignores the query.
  EXPECT_EQ(apply_key(state, backend, key(KeyCode::Left)), kNone);
  EXPECT_EQ(state.tab, TabKind::Objects);

  state.mode = ViewMode::SearchInput;
  state.search_input = " \t ";
  // A query that is blank after trimming clears search_query and loads nothing, staying on
  // Objects.
  EXPECT_EQ(apply_key(state, backend, key(KeyCode::Enter)), kNone);
  EXPECT_EQ(state.mode, ViewMode::Catalogue);
  EXPECT_EQ(state.tab, TabKind::Objects);
  EXPECT_EQ(state.search_query, "");
  EXPECT_EQ(state.status, "Empty search query.");
  // So a later visit to Search loads nothing.
  EXPECT_EQ(apply_key(state, backend, key(KeyCode::Right)), kNone);
  EXPECT_EQ(backend.calls,
            (Calls{"load_tab Search 'the sea'", "load_tab Objects ''", "load_tab Search ''"}));

  state.mode = ViewMode::SearchInput;
  EXPECT_EQ(apply_key(state, backend, key(KeyCode::Esc)), kNone);
  EXPECT_EQ(state.mode, ViewMode::Catalogue);
  EXPECT_EQ(state.status, "Search cancelled.");
}

client::Profile profile(std::string id, std::string name) {
  client::Profile p;
  p.id = std::move(id);
  p.name = std::move(name);
  p.tier_label = "Kids";
  return p;
}

TEST(ProfileKeys, OpenTheChooserAndChooseAProfile) {
  FakeBackend backend;
  backend.profiles = client::ProfileList{profile("kids", "Kids"), profile("teen", "Teen")};
  backend.tabs[TabKind::Films] = testing::items(4);
  TuiState state = list_of(4, 2);
  state.tab = TabKind::Films;
  // Opening the chooser loads the profiles and puts the cursor back to 0 from any earlier value.
  state.profile_cursor = 5;
  EXPECT_EQ(apply_key(state, backend, ch('p')), kNone);
  EXPECT_EQ(state.mode, ViewMode::ProfileSelect);
  EXPECT_EQ(state.profiles.size(), 2u);
  EXPECT_EQ(state.profile_cursor, 0u);
  EXPECT_EQ(state.status, "Choose profile (Enter selects, Esc cancels).");

  // In the chooser q does not quit, and Up or k at the top stay at 0.
  for (Key k : {ch('q'), key(KeyCode::Up), ch('k'), key(KeyCode::Tab), ch('x')}) {
    EXPECT_EQ(apply_key(state, backend, k), kNone);
  }
  EXPECT_EQ(state.profile_cursor, 0u);
  EXPECT_FALSE(state.quit);
  for (Key k : {key(KeyCode::Down), ch('j'), key(KeyCode::Down)})
    EXPECT_EQ(apply_key(state, backend, k), kNone);
  // The cursor runs from 0 to the number of profiles. Two profiles give positions 0, 1 and 2, and
  // Enter at 1 picks the first profile, kids.
  EXPECT_EQ(state.profile_cursor, 2u);  // stops at the last profile
  EXPECT_EQ(apply_key(state, backend, ch('k')), kNone);
  EXPECT_EQ(state.profile_cursor, 1u);

  // Choosing sets the profile on the catalogue, then reloads the current tab (Films) and resets
  // the selection, as the call list below shows.
  EXPECT_EQ(apply_key(state, backend, key(KeyCode::Enter)), kNone);
  EXPECT_EQ(backend.profile, "kids");
  EXPECT_EQ(state.mode, ViewMode::Catalogue);
  EXPECT_EQ(state.selected, 0u);
  EXPECT_EQ(state.status, "Active profile: kids");

  EXPECT_EQ(apply_key(state, backend, ch('p')), kNone);
  // Enter on position 0 clears the profile, sent as set_profile with none.
  EXPECT_EQ(apply_key(state, backend, key(KeyCode::Enter)), kNone);
  EXPECT_EQ(backend.profile, std::nullopt);
  EXPECT_EQ(state.status, "Active profile: adult (default)");

  EXPECT_EQ(apply_key(state, backend, ch('p')), kNone);
  EXPECT_EQ(apply_key(state, backend, key(KeyCode::Esc)), kNone);
  EXPECT_EQ(state.mode, ViewMode::Catalogue);
  EXPECT_EQ(state.status, "Profile unchanged.");
  EXPECT_EQ(backend.calls,
            (Calls{"load_profiles", "set_profile kids", "load_tab Films ''", "load_profiles",
                   "set_profile (none)", "load_tab Films ''", "load_profiles"}));
}

// An identifier that would break every request (a line feed in the cookie header) or
// add cookies of its own is not taken: the profile in use stays, nothing is reloaded,
// and the chooser stays open for another choice.
TEST(ProfileKeys, AProfileWhoseIdentifierCannotBeSentIsNotTaken) {
  FakeBackend backend;
  const std::string unusable[] = {"",    "   ",   "kid\nx", "kid; admin=1",
                                  "a,b", "kid 1", "x\x7f",  std::string(1536 << 10, 'p')};
  for (const auto& id : unusable) {
    // The unusable identifier comes first in the list and is reached with one j. The second, "
    // teen ", is accepted even with its outer spaces.
    backend.profiles = client::ProfileList{profile(id, "Odd"), profile(" teen ", "Teen")};
    TuiState state = list_of(3, 1);
    backend.profile = "kids";
    backend.calls.clear();
    EXPECT_EQ(apply_key(state, backend, ch('p')), kNone);
    EXPECT_EQ(apply_key(state, backend, ch('j')), kNone);
    // Enter on it is refused: the catalogue keeps kids, the chooser stays open, and the list
    // selection stays at 1. Only the first load_profiles was called. The last identifier is 1536
    // << 10 = 1,572,864 letters long and is refused for its length alone.
    EXPECT_EQ(apply_key(state, backend, key(KeyCode::Enter)), kNone);
    EXPECT_EQ(backend.profile, "kids");
    EXPECT_EQ(state.mode, ViewMode::ProfileSelect);
    EXPECT_EQ(state.status, "Profile unchanged: its identifier cannot be used.");
    EXPECT_EQ(state.selected, 1u);
    EXPECT_EQ(backend.calls, Calls{"load_profiles"}) << id.substr(0, 20);
    // The next one is sent as the client sends it, trimmed.
    EXPECT_EQ(apply_key(state, backend, ch('j')), kNone);
    EXPECT_EQ(apply_key(state, backend, key(KeyCode::Enter)), kNone);
    EXPECT_EQ(state.mode, ViewMode::Catalogue);
    // The accepted identifier reaches set_profile with its spaces unchanged.
    EXPECT_EQ(backend.calls.at(1), "set_profile  teen ");
  }
}

TEST(ProfileKeys, AFailedProfileListStaysInTheList) {
  FakeBackend backend;
  backend.profiles =
      std::unexpected(client::ClientError::api_status("http://x/api/v1/profiles", 503, "busy"));
  TuiState state = list_of(2);
  // A failed load leaves the list mode in place and puts "Failed to fetch /api/v1/profiles: "
  // before the error's text.
  EXPECT_EQ(apply_key(state, backend, ch('p')), kNone);
  EXPECT_EQ(state.mode, ViewMode::Catalogue);
  EXPECT_EQ(state.status,
            "Failed to fetch /api/v1/profiles: server returned HTTP 503 for "
            "http://x/api/v1/profiles: busy");
}

TEST(Refresh, ReplacesTheItemsOrClearsThemOnFailure) {
  FakeBackend backend;
  backend.tabs[TabKind::Films] = testing::items(30);
  TuiState state;
  state.tab = TabKind::Films;
  state.search_query = "ignored here";
  state.refresh(backend);
  EXPECT_EQ(state.status, "Loaded 30 items from /api/v1/titles.");
  state.selected = 25;
  state.scroll = 4;
  // A reload that succeeds puts selection and scroll back to the top.
  state.refresh(backend);
  EXPECT_EQ(state.items.size(), 30u);
  EXPECT_EQ(state.selected, 0u);
  EXPECT_EQ(state.scroll, 0u);

  backend.tabs[TabKind::Films] =
      std::unexpected(client::ClientError::api_status("http://x/api/v1/titles", 500, "oops"));
  state.selected = 7;
  state.scroll = 3;
  state.mode = ViewMode::SearchInput;
  // A failed reload empties the list and resets the position, but leaves the mode (here the search
  // prompt) as it was.
  state.refresh(backend);
  EXPECT_TRUE(state.items.empty());
  EXPECT_EQ(state.selected, 0u);
  EXPECT_EQ(state.scroll, 0u);
  EXPECT_EQ(
      state.status,
      "Error loading /api/v1/titles: server returned HTTP 500 for http://x/api/v1/titles: oops");
  EXPECT_EQ(state.mode, ViewMode::SearchInput);
  EXPECT_EQ(backend.calls, (Calls{"load_tab Films ''", "load_tab Films ''", "load_tab Films ''"}));
}

TEST(TuiState, StartsInTheHomeSectionWithTheReadyMessage) {
  const TuiState state;
  EXPECT_EQ(
      state.status,
      "Ready. Arrows/jk move, Tab switches section, / searches, Enter opens, p profiles, q quits.");
  EXPECT_EQ(state.tab, TabKind::Home);
  EXPECT_EQ(state.mode, ViewMode::Catalogue);
  EXPECT_TRUE(state.show_energy);
  EXPECT_FALSE(state.quit);
  EXPECT_TRUE(state.items.empty());
}

}  // namespace
}  // namespace omb_desktop::tui
