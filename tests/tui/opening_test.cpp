/*
 * Tests how the keys that open an item turn the selected catalogue item into a side effect, and
 * how that effect is then carried out. apply_key reads the selection, may call the fake backend,
 * sets the status line and returns what should happen. It does not launch anything. perform_effect
 * takes that effect and calls the openers, writing to the status only what the outcome needs.
 * FakeOpeners and FakeBackend log every call, so each test checks which requests and launches
 * happened as well as the status line.
 */
#include "tui/opening.h"

#include "config/default_site.h"
#include "process/process_error.h"
#include "tui/fake_backend.h"
#include "tui/input.h"

#include <gtest/gtest.h>

#include <string>
#include <system_error>
#include <vector>

namespace omb_desktop::tui {
namespace {

using testing::FakeBackend;
using Calls = std::vector<std::string>;

// Openers that start nothing: they log what they were asked and answer as set up.
struct FakeOpeners final : Openers {
  // Defaults to a player that was found and started; false stands for no player found, an error
  // for a failed launch.
  std::expected<bool, process::ProcessError> player = true;
  // A default-constructed value is a successful open.
  std::expected<void, process::ProcessError> browser;
  Calls calls;

  std::expected<void, process::ProcessError> open_in_browser(std::string_view address) override {
    calls.push_back("browser " + std::string(address));
    return browser;
  }
  std::expected<bool, process::ProcessError> spawn_local_media_player(std::string_view address) override {
    calls.push_back("player " + std::string(address));
    return player;
  }
};

const std::string kHost(config::kDefaultSiteHost);

// Puts the item under test second and selects it, so the tests show that the selected item is used
// rather than the first.
TuiState with_item(client::CatalogItem item) {
  TuiState state;
  state.items = {testing::item("0", "First"), std::move(item)};
  state.selected = 1;
  return state;
}

TEST(OpenPage, OpensThePageWhateverTheRights) {
  FakeBackend backend;
  TuiState state = with_item(testing::item("7", "Metropolis", true));
  // "o" opens the page even for an item that plays in the app, and asks the backend nothing.
  EXPECT_EQ(apply_key(state, backend, Key::character('o')), SideEffect{effect::OpenBrowser{"https://example.org/watch/7"}});
  EXPECT_EQ(state.status, "Opening site page: https://example.org/watch/7");
  EXPECT_TRUE(backend.calls.empty());
}

TEST(OpenItem, ItemsThatDoNotPlayGoToTheSiteWithoutARequest) {
  FakeBackend backend;
  TuiState state = with_item(testing::item("9", "Guernica", false));
  EXPECT_EQ(apply_key(state, backend, Key{KeyCode::Enter}), SideEffect{effect::OpenBrowser{"https://example.org/watch/9"}});
  // With no text of its own, the note falls back to naming the default site host.
  EXPECT_EQ(state.status, "in_app=false: opening https://example.org/watch/9 (Plays on " + kHost + " in the browser.)");
  client::CatalogItem item = state.items[1];
  item.in_app.text = "Still in copyright.";
  state.items.set(1, item);
  EXPECT_EQ(apply_key(state, backend, Key{KeyCode::Enter}), SideEffect{effect::OpenBrowser{"https://example.org/watch/9"}});
  // When the item carries a note, that note replaces the default one.
  EXPECT_EQ(state.status, "in_app=false: opening https://example.org/watch/9 (Still in copyright.)");
  EXPECT_TRUE(backend.calls.empty());
}

TEST(OpenItem, FollowsTheResolvedActivation) {
  FakeBackend backend;
  backend.activations["s"] = client::Activation{client::PlayStream{"https://cdn.example/s.m3u8", "https://example.org/s"}};
  backend.activations["b"] = client::Activation{client::OpenInBrowser{"https://example.org/b", "Opens on the site."}};
  backend.activations["t"] = client::Activation{client::ReadText{"gutenberg", "t", "https://example.org/t.txt", false}};
  backend.texts["https://example.org/t.txt"] = std::string("It was a dark and stormy night.");

  TuiState state = with_item(testing::item("s", "Stream"));
  const SideEffect play = effect::Play{"https://cdn.example/s.m3u8", "https://example.org/s"};
  // A stream becomes a Play effect that carries both the stream address and the page address; the
  // page is the fallback if no local player starts.
  EXPECT_EQ(apply_key(state, backend, Key{KeyCode::Enter}), play);
  EXPECT_EQ(state.status, "Playing stream: https://cdn.example/s.m3u8");

  state = with_item(testing::item("b", "Page"));
  EXPECT_EQ(apply_key(state, backend, Key{KeyCode::Enter}), SideEffect{effect::OpenBrowser{"https://example.org/b"}});
  EXPECT_EQ(state.status, "Opening in browser: https://example.org/b (Opens on the site.)");

  state = with_item(testing::item("t", "Stormy"));
  // Reading text yields no effect: the text is fetched, the view switches to the reader titled
  // after the item, and the list keeps its selection.
  EXPECT_EQ(apply_key(state, backend, Key{KeyCode::Enter}), SideEffect{effect::None{}});
  EXPECT_EQ(state.mode, ViewMode::Reader);
  EXPECT_EQ(state.reader.title, "Stormy");
  EXPECT_EQ(state.selected, 1u);

  state = with_item(testing::item("x", "Missing"));
  EXPECT_EQ(apply_key(state, backend, Key{KeyCode::Enter}), SideEffect{effect::None{}});
  // A failed resolve leaves only a status that quotes the backend's error.
  EXPECT_EQ(state.status, "Failed to resolve item: server returned HTTP 404 for /api/v1/titles/x: not found");
  // Every Enter resolves first; only the text item makes a second call, to fetch its text.
  EXPECT_EQ(backend.calls, (Calls{"resolve_activation s", "resolve_activation b", "resolve_activation t",
                                  "load_book_text https://example.org/t.txt plain", "resolve_activation x"}));
}

TEST(OpenItem, AnEmptyListOpensNothing) {
  FakeBackend backend;
  TuiState state;
  const std::string before = state.status;
  // With no items, neither key changes the status or asks the backend anything.
  EXPECT_EQ(apply_key(state, backend, Key{KeyCode::Enter}), SideEffect{effect::None{}});
  EXPECT_EQ(apply_key(state, backend, Key::character('o')), SideEffect{effect::None{}});
  EXPECT_EQ(state.status, before);
  EXPECT_TRUE(backend.calls.empty());
}

TEST(PerformEffect, PlaysInALocalPlayerOrFallsBackToThePage) {
  const SideEffect play = effect::Play{"https://cdn.example/s.m3u8", "https://example.org/s"};
  {
    FakeOpeners openers;
    TuiState state;
    perform_effect(state, play, openers);
    EXPECT_EQ(state.status, "Launched local player for https://cdn.example/s.m3u8");
    EXPECT_EQ(openers.calls, Calls{"player https://cdn.example/s.m3u8"});
  }
  for (bool browser_works : {true, false}) {
    FakeOpeners openers;
    openers.player = false;
    // Run with the browser both working and failing: the status reads the same, because the
    // fallback's result is not reported.
    if (!browser_works)
      openers.browser = std::unexpected(process::ProcessError::spawn(
          "xdg-open", std::make_error_code(std::errc::no_such_file_or_directory)));
    TuiState state;
    perform_effect(state, play, openers);
    EXPECT_EQ(state.status, "No mpv/vlc/ffplay/iina found; opened https://example.org/s in browser.");
    EXPECT_EQ(openers.calls, (Calls{"player https://cdn.example/s.m3u8", "browser https://example.org/s"}));
  }
  {
    FakeOpeners openers;
    openers.player = std::unexpected(
        process::ProcessError::spawn("mpv", std::make_error_code(std::errc::permission_denied)));
    TuiState state;
    perform_effect(state, play, openers);
    // A launch error is reported and ends there: the page is not opened.
    EXPECT_EQ(state.status, "Player launch error: failed to start 'mpv': Permission denied");
    EXPECT_EQ(openers.calls, Calls{"player https://cdn.example/s.m3u8"});
  }
}

TEST(PerformEffect, OpensTheBrowserAndReportsOnlyFailures) {
  const SideEffect open = effect::OpenBrowser{"https://example.org/p"};
  FakeOpeners openers;
  TuiState state;
  state.status = "Opening site page: https://example.org/p";
  perform_effect(state, open, openers);
  // A successful open leaves the status that apply_key already set.
  EXPECT_EQ(state.status, "Opening site page: https://example.org/p");
  openers.browser = std::unexpected(process::ProcessError::spawn(
      "xdg-open", std::make_error_code(std::errc::no_such_file_or_directory)));
  perform_effect(state, open, openers);
  EXPECT_EQ(state.status, "Could not open browser: failed to start 'xdg-open': No such file or directory");
  perform_effect(state, effect::None{}, openers);
  perform_effect(state, effect::Quit{}, openers);
  // None and Quit call no opener, so the log holds only the two browser attempts.
  EXPECT_EQ(openers.calls, (Calls{"browser https://example.org/p", "browser https://example.org/p"}));
}

}  // namespace
}  // namespace omb_desktop::tui
