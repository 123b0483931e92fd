#pragma once
// A real program in a pane of tmux, a terminal emulator: a screen of a given size that
// tests type keys into and read back as a person sees it.
#include "tui/tmux_server.h"

#include <chrono>
#include <cstddef>
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace omb_desktop::tui::testing {

using Screen = Rows;

class TmuxSession {
 public:
  // Whether tmux can be run here.
  [[nodiscard]] static bool available();

  // Starts `argv` with exactly the environment `env` in a pane of `columns` x `rows`
  // (no status line), served by a tmux server of its own that ends with this.
  TmuxSession(const std::vector<std::string>& argv, const std::vector<std::string>& env,
              std::size_t columns, std::size_t rows);
  ~TmuxSession();
  TmuxSession(const TmuxSession&) = delete;
  TmuxSession& operator=(const TmuxSession&) = delete;

  // Types `text` as it is, then the Enter key.
  void type_line(std::string_view text);

  // The pane's rows as they show now (trailing blanks dropped).
  [[nodiscard]] Screen screen() const;

  // Rows that have scrolled off the top of the pane so far.
  [[nodiscard]] std::size_t scrolled_off() const;

  // Reads the pane until it satisfies `accept`; the last screen read, or none if it did
  // not within `timeout`.
  [[nodiscard]] std::optional<Screen> wait_for(
      const std::function<bool(const Screen&)>& accept,
      std::chrono::milliseconds timeout = std::chrono::seconds(20)) const;

  // Waits for the program to end; its exit status (128 + signal when killed), or none
  // after `timeout`.
  [[nodiscard]] std::optional<int> wait_exit(
      std::chrono::milliseconds timeout = std::chrono::seconds(20)) const;

 private:
  TmuxServer server_;
};

}  // namespace omb_desktop::tui::testing
