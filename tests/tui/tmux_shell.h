#pragma once
// A shell in a real terminal emulator, for the interactive browser's tests: a tmux server
// of the test's own, one window of a given size running bash with job control, keys sent
// to it as a user types them, and the screen read back as tmux shows it. (tmux_session.h
// runs one program in a pane, without a shell.)
#include "tui/tmux_server.h"

#include <chrono>
#include <cstddef>
#include <functional>
#include <optional>
#include <string>
#include <vector>

namespace omb_desktop::tui::testing {

class TmuxShell {
 public:
  // A window of `columns` x `rows` running bash (no start-up files, job control on) with
  // exactly the environment `env`.
  TmuxShell(std::size_t columns, std::size_t rows, const std::vector<std::string>& env);
  ~TmuxShell();
  TmuxShell(const TmuxShell&) = delete;
  TmuxShell& operator=(const TmuxShell&) = delete;

  // Keys by tmux's names ("j", "Down", "C-z", "Escape"), each as one key press.
  void keys(const std::vector<std::string>& names);
  // Text typed as it is, then Enter when `enter`.
  void type(const std::string& text, bool enter = false);
  void resize(std::size_t columns, std::size_t rows);

  // The screen as shown now: one text per row, trailing blanks kept; with `attributes`,
  // with the escape sequences of the cells' attributes (reverse video ...) in it.
  [[nodiscard]] Rows screen(bool attributes = false) const;
  // Waits (looking again and again) until the screen satisfies `accept`; the last screen
  // seen when it never does within `timeout`.
  [[nodiscard]] std::optional<Rows> wait_for(
      const std::function<bool(const Rows&)>& accept,
      std::chrono::milliseconds timeout = std::chrono::seconds(30)) const;

  // tmux's format `format` expanded for the window ("#{alternate_on}", "#{cursor_flag}").
  [[nodiscard]] std::string show(const std::string& format) const;

  // A folder for the test's files.
  [[nodiscard]] const omb_desktop::testing::TempDir& dir() const { return server_.dir(); }

 private:
  TmuxServer server_;
};

// Every row's width in display columns equals `columns`.
[[nodiscard]] bool rows_are_wide(const Rows& rows, std::size_t columns);

}  // namespace omb_desktop::tui::testing
