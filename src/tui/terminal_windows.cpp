#include "tui/terminal.h"

#include "tui/console_text.h"

#include <windows.h>

#include <algorithm>
#include <string>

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
    // The console shows UTF-16 text whatever its code page, so its modes stay as they are.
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

}  // namespace omb_desktop::tui
