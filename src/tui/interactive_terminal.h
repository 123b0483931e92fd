#pragma once
// The terminal read key by key, for the interactive browser: raw input, the alternate
// screen and a hidden cursor while the browser runs, and the terminal given back exactly
// as it was on every way out (POSIX: a terminal; Windows: a console).
#include "tui/keys.h"

#include <cstddef>
#include <expected>
#include <system_error>
#include <vector>

namespace omb_desktop::tui {

// What happened while waiting: keys in the order they came, and whether the screen must
// be drawn whole (the terminal was resized, or the program was stopped and continued).
struct TerminalEvents {
  std::vector<Key> keys;
  bool redraw = false;
  bool ended = false;  // the input has ended
};

// True when standard input and output are both a terminal (a console on Windows) that
// can be taken over.
[[nodiscard]] bool interactive_terminal_available();

// Takes the terminal over for the length of its life: keys unbuffered and unechoed, the
// alternate screen, the cursor hidden. The terminal is given back when it is destroyed,
// and also, before the program dies, when a signal or a crash ends it (POSIX: SIGTERM,
// SIGHUP, SIGQUIT, SIGINT, SIGSEGV, SIGABRT, SIGBUS, SIGFPE; Windows: the console closed,
// Ctrl-Break, an unhandled exception).
class InteractiveTerminal {
 public:
  [[nodiscard]] static std::expected<InteractiveTerminal, std::error_code> open();
  ~InteractiveTerminal();
  InteractiveTerminal(InteractiveTerminal&& other) noexcept : owner_(other.owner_) {
    other.owner_ = false;
  }
  InteractiveTerminal& operator=(InteractiveTerminal&&) = delete;
  InteractiveTerminal(const InteractiveTerminal&) = delete;
  InteractiveTerminal& operator=(const InteractiveTerminal&) = delete;

  // Waits for keys, a resize or the end of the input. A lone Esc is told from the start of
  // an escape sequence by waiting kEscapeWait for the rest.
  [[nodiscard]] std::expected<TerminalEvents, std::error_code> wait();

  // Ctrl-Z: gives the terminal back and stops the program as the shell expects; when it is
  // continued, takes the terminal over again. The caller draws the screen whole. Does
  // nothing where programs are not stopped (Windows).
  [[nodiscard]] std::expected<void, std::error_code> suspend();

 private:
  InteractiveTerminal() = default;
  bool owner_ = true;
};

}  // namespace omb_desktop::tui
