#include "tui/terminal.h"

#include "tui/console_mode.h"
#include "tui/console_text.h"

#include <windows.h>

#include <algorithm>
#include <atomic>
#include <string>
#include <vector>

namespace omb_desktop::tui {

namespace {

std::error_code last_error() {
  return std::error_code(static_cast<int>(::GetLastError()), std::system_category());
}

// A console's own handle, as opposed to a file or a pipe.
bool is_console(HANDLE handle) {
  DWORD mode = 0;
  return ::GetConsoleMode(handle, &mode) != 0;
}

bool is_missing(HANDLE handle) {
  return handle == nullptr || handle == INVALID_HANDLE_VALUE;
}

// The bytes of a console line that did not fit in the caller's buffer, handed out by the
// next reads before the console is asked again, as a POSIX terminal hands out a long line.
std::string& pending_console_bytes() {
  static std::string pending;
  return pending;
}

// Units asked of the console per read: a line typed at a console is rarely longer.
constexpr DWORD kConsoleUnits = 512;

bool is_high_surrogate(wchar_t unit) {
  return unit >= 0xD800 && unit <= 0xDBFF;
}

std::expected<std::string, std::error_code> read_console_line(HANDLE console) {
  std::u16string units(kConsoleUnits + 1, u'\0');
  DWORD got = 0;
  if (!::ReadConsoleW(console, units.data(), kConsoleUnits, &got, nullptr)) {
    return std::unexpected(last_error());
  }
  // Never split a surrogate pair between two reads.
  if (got == kConsoleUnits && is_high_surrogate(static_cast<wchar_t>(units[got - 1]))) {
    DWORD more = 0;
    if (!::ReadConsoleW(console, units.data() + got, 1, &more, nullptr)) {
      return std::unexpected(last_error());
    }
    got += more;
  }
  units.resize(got);
  return console_input_bytes(units);
}

// The console output mode that begin_output changed, to be put back. `console` and
// `previous` are written before the control handler is added and only read after, so
// the handler's thread sees them whole.
struct ChangedOutputMode {
  HANDLE console = nullptr;
  DWORD previous = 0;
  std::atomic<bool> to_put_back{false};
  bool handler_added = false;  // the browser's thread only
};

ChangedOutputMode& changed_output_mode() {
  static ChangedOutputMode mode;
  return mode;
}

// Puts the console's output mode back, once, whichever thread comes first.
void put_output_mode_back() noexcept {
  ChangedOutputMode& mode = changed_output_mode();
  if (mode.to_put_back.exchange(false)) (void)::SetConsoleMode(mode.console, mode.previous);
}

// Runs on a thread of its own when the console is interrupted or closed. The mode goes
// back first; then the next handler (in the end the system's) ends the program as it
// would have without this one.
BOOL WINAPI put_back_on_control_event(DWORD event) {
  switch (event) {
    case CTRL_C_EVENT:
    case CTRL_BREAK_EVENT:
    case CTRL_CLOSE_EVENT:
    case CTRL_LOGOFF_EVENT:
    case CTRL_SHUTDOWN_EVENT:
      put_output_mode_back();
      break;
    default:
      break;
  }
  return FALSE;
}

}  // namespace

std::expected<std::size_t, std::error_code> read_input(std::span<char> buffer) {
  std::string& pending = pending_console_bytes();
  if (pending.empty()) {
    const HANDLE input = ::GetStdHandle(STD_INPUT_HANDLE);
    // Started without standard input: there is nothing to read.
    if (is_missing(input)) return 0;
    if (is_console(input)) {
      auto line = read_console_line(input);
      if (!line) return std::unexpected(line.error());
      pending = std::move(*line);
    } else {
      DWORD got = 0;
      const auto size = static_cast<DWORD>(std::min<std::size_t>(buffer.size(), MAXDWORD));
      if (!::ReadFile(input, buffer.data(), size, &got, nullptr)) {
        // The writing end of a pipe has closed: the input has ended.
        if (::GetLastError() == ERROR_BROKEN_PIPE) return 0;
        return std::unexpected(last_error());
      }
      return got;
    }
  }
  const std::size_t n = std::min(buffer.size(), pending.size());
  std::copy_n(pending.begin(), n, buffer.begin());
  pending.erase(0, n);
  return n;
}

std::expected<void, std::error_code> write_output(std::string_view bytes) {
  const HANDLE output = ::GetStdHandle(STD_OUTPUT_HANDLE);
  // Started without standard output: the frames go nowhere, as to the null device.
  if (is_missing(output)) return {};
  if (is_console(output)) {
    // The console shows UTF-16 text whatever its code page.
    const std::u16string text = console_output_text(bytes);
    std::u16string_view rest = text;
    while (!rest.empty()) {
      DWORD written = 0;
      auto size = static_cast<DWORD>(std::min<std::size_t>(rest.size(), 1u << 15));
      // A surrogate pair goes to the console in one piece.
      if (size < rest.size() && is_high_surrogate(static_cast<wchar_t>(rest[size - 1]))) --size;
      if (!::WriteConsoleW(output, rest.data(), size, &written, nullptr)) {
        return std::unexpected(last_error());
      }
      rest.remove_prefix(written);
    }
    return {};
  }
  while (!bytes.empty()) {
    DWORD written = 0;
    const auto size = static_cast<DWORD>(std::min<std::size_t>(bytes.size(), 1u << 30));
    if (!::WriteFile(output, bytes.data(), size, &written, nullptr)) {
      return std::unexpected(last_error());
    }
    bytes.remove_prefix(written);
  }
  return {};
}

std::optional<TerminalSize> terminal_size() {
  const HANDLE output = ::GetStdHandle(STD_OUTPUT_HANDLE);
  if (is_missing(output)) return std::nullopt;
  CONSOLE_SCREEN_BUFFER_INFO info{};
  if (!::GetConsoleScreenBufferInfo(output, &info)) return std::nullopt;
  // The visible window, not the whole buffer behind it, which may be thousands of rows.
  const auto columns = static_cast<long>(info.srWindow.Right) - info.srWindow.Left + 1;
  const auto rows = static_cast<long>(info.srWindow.Bottom) - info.srWindow.Top + 1;
  if (columns <= 0 || rows <= 0) return std::nullopt;
  return TerminalSize{static_cast<std::size_t>(columns), static_cast<std::size_t>(rows)};
}

TerminalOutput begin_output() {
  const HANDLE output = ::GetStdHandle(STD_OUTPUT_HANDLE);
  DWORD mode = 0;
  // A file or a pipe takes the bytes as they are.
  if (is_missing(output) || !::GetConsoleMode(output, &mode)) return TerminalOutput{};
  ChangedOutputMode& changed = changed_output_mode();
  const std::vector<std::uint32_t> wanted = console_modes_to_try(mode);
  if (changed.handler_added || wanted.empty()) return console_output(mode);
  changed.console = output;
  changed.previous = mode;
  // The handler comes first, so that the mode is never changed without a way back. A
  // console whose mode could not be put back on Ctrl+C is left as it is.
  if (!::SetConsoleCtrlHandler(put_back_on_control_event, TRUE)) return console_output(mode);
  changed.handler_added = true;
  for (const std::uint32_t next : wanted) {
    changed.to_put_back.store(true);
    if (::SetConsoleMode(output, next)) {
      DWORD now = next;
      (void)::GetConsoleMode(output, &now);
      return console_output(now);
    }
    changed.to_put_back.store(false);
  }
  // An old console that shows escape sequences as text: the frames are written plain.
  return console_output(mode);
}

void end_output() noexcept {
  ChangedOutputMode& changed = changed_output_mode();
  put_output_mode_back();
  if (changed.handler_added) {
    (void)::SetConsoleCtrlHandler(put_back_on_control_event, FALSE);
    changed.handler_added = false;
  }
}

}  // namespace omb_desktop::tui
