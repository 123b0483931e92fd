#pragma once
// A tmux server of a test's own, on a socket in a temporary folder, ended with this: what
// the tests' terminal sessions (tmux_session.h, tmux_shell.h) share.
#include "support/temp_dir.h"

#include <chrono>
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace omb_desktop::tui::testing {

// A screen as tmux shows it: one text per row.
using Rows = std::vector<std::string>;

class TmuxServer {
 public:
  // A server that reads `config` as its settings (none of the user's). It starts with the
  // first command.
  explicit TmuxServer(std::string_view config);
  ~TmuxServer();
  TmuxServer(const TmuxServer&) = delete;
  TmuxServer& operator=(const TmuxServer&) = delete;

  // Runs one tmux command on this server; its standard output. Throws when it fails.
  std::string run(const std::vector<std::string>& args) const;

  // The screen of pane `target`; with `trailing_blanks`, every row as wide as the pane;
  // with `attributes`, with the escape sequences of the cells' attributes in it.
  [[nodiscard]] Rows capture(const std::string& target, bool trailing_blanks,
                             bool attributes = false) const;

  // A folder for the test's files.
  [[nodiscard]] const omb_desktop::testing::TempDir& dir() const { return dir_; }

 private:
  omb_desktop::testing::TempDir dir_;
  std::string socket_;
  std::string config_;
};

// Looks at `screen()` again and again until `accept` takes it; the screen taken, or none
// when `timeout` passes first.
[[nodiscard]] std::optional<Rows> wait_for_screen(const std::function<Rows()>& screen,
                                                  const std::function<bool(const Rows&)>& accept,
                                                  std::chrono::milliseconds timeout);

}  // namespace omb_desktop::tui::testing
