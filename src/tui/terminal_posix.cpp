#include "tui/terminal.h"

#include <sys/ioctl.h>
#include <unistd.h>

#include <cerrno>

namespace omb_desktop::tui {

std::expected<std::size_t, std::error_code> read_input(std::span<char> buffer) {
  while (true) {
    const ssize_t n = ::read(STDIN_FILENO, buffer.data(), buffer.size());
    if (n >= 0) return static_cast<std::size_t>(n);
    // A signal that arrived while waiting is not a failure of the terminal.
    if (errno != EINTR) return std::unexpected(std::error_code(errno, std::system_category()));
  }
}

std::expected<void, std::error_code> write_output(std::string_view bytes) {
  while (!bytes.empty()) {
    const ssize_t n = ::write(STDOUT_FILENO, bytes.data(), bytes.size());
    if (n < 0) {
      if (errno == EINTR) continue;
      return std::unexpected(std::error_code(errno, std::system_category()));
    }
    bytes.remove_prefix(static_cast<std::size_t>(n));
  }
  return {};
}

std::optional<TerminalSize> terminal_size() {
  winsize size{};
  if (::ioctl(STDOUT_FILENO, TIOCGWINSZ, &size) != 0) return std::nullopt;
  return TerminalSize{size.ws_col, size.ws_row};
}

// A POSIX terminal shows the escape sequences as they are, and a row that fills the last
// column waits for the next character before it wraps.
TerminalOutput begin_output() {
  return TerminalOutput{};
}

void end_output() noexcept {}

}  // namespace omb_desktop::tui
