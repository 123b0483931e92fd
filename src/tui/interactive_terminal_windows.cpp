#include "tui/interactive_terminal.h"

#include "tui/console_input.h"

#include <windows.h>

#include <array>
#include <iterator>

namespace omb_desktop::tui {

namespace {

// Entering: the alternate screen, the cursor hidden. Leaving: the cursor shown, the main
// screen back.
constexpr wchar_t kEnterScreen[] = L"\x1b[?1049h\x1b[?25l";
constexpr wchar_t kLeaveScreen[] = L"\x1b[?25h\x1b[?1049l";

// What the console handlers need; set while the console is taken over.
HANDLE g_input = nullptr;
HANDLE g_output = nullptr;
DWORD g_input_mode = 0;
DWORD g_output_mode = 0;
volatile LONG g_taken = 0;
LPTOP_LEVEL_EXCEPTION_FILTER g_previous_filter = nullptr;
ConsoleKeyMapper g_mapper;

std::error_code last_error() {
  return std::error_code(static_cast<int>(::GetLastError()), std::system_category());
}

void write_console(const wchar_t* text, std::size_t size) {
  DWORD written = 0;
  (void)::WriteConsoleW(g_output, text, static_cast<DWORD>(size), &written, nullptr);
}

// The console's modes and screen as they were; once, from whichever way out comes first.
void give_back() {
  if (::InterlockedExchange(&g_taken, 0) == 0) return;
  write_console(kLeaveScreen, std::size(kLeaveScreen) - 1);
  (void)::SetConsoleMode(g_input, g_input_mode);
  (void)::SetConsoleMode(g_output, g_output_mode);
}

// Ctrl-Break, the console window closed, the user logging off, the system shutting down
// (Ctrl-C arrives as a key): the console is given back, then the default handling ends
// the program.
BOOL WINAPI on_console_event(DWORD) {
  give_back();
  return FALSE;
}

LONG WINAPI on_crash(EXCEPTION_POINTERS* exception) {
  give_back();
  return g_previous_filter != nullptr ? g_previous_filter(exception) : EXCEPTION_CONTINUE_SEARCH;
}

bool is_console(HANDLE handle) {
  DWORD mode = 0;
  return handle != nullptr && handle != INVALID_HANDLE_VALUE &&
         ::GetConsoleMode(handle, &mode) != 0;
}

}  // namespace

bool interactive_terminal_available() {
  return is_console(::GetStdHandle(STD_INPUT_HANDLE)) &&
         is_console(::GetStdHandle(STD_OUTPUT_HANDLE));
}

std::expected<InteractiveTerminal, std::error_code> InteractiveTerminal::open() {
  g_input = ::GetStdHandle(STD_INPUT_HANDLE);
  g_output = ::GetStdHandle(STD_OUTPUT_HANDLE);
  if (!::GetConsoleMode(g_input, &g_input_mode) || !::GetConsoleMode(g_output, &g_output_mode)) {
    return std::unexpected(last_error());
  }
  // Escape sequences processed, and a character written into the last column waits for
  // the next one before the cursor wraps (so the bottom-right cell does not scroll the
  // screen); a console too old for that cannot show the screen.
  if (!::SetConsoleMode(g_output, g_output_mode | ENABLE_PROCESSED_OUTPUT |
                                      ENABLE_VIRTUAL_TERMINAL_PROCESSING |
                                      DISABLE_NEWLINE_AUTO_RETURN)) {
    return std::unexpected(last_error());
  }
  // Keys and size changes as events; no line editing, no echo, Ctrl-C as a key, no
  // selection by mouse taking the keys away.
  if (!::SetConsoleMode(g_input, ENABLE_WINDOW_INPUT | ENABLE_EXTENDED_FLAGS)) {
    const std::error_code error = last_error();
    (void)::SetConsoleMode(g_output, g_output_mode);
    return std::unexpected(error);
  }
  g_mapper = ConsoleKeyMapper{};
  ::InterlockedExchange(&g_taken, 1);
  (void)::SetConsoleCtrlHandler(on_console_event, TRUE);
  g_previous_filter = ::SetUnhandledExceptionFilter(on_crash);
  write_console(kEnterScreen, std::size(kEnterScreen) - 1);
  return InteractiveTerminal{};
}

InteractiveTerminal::~InteractiveTerminal() {
  if (!owner_) return;
  give_back();
  (void)::SetConsoleCtrlHandler(on_console_event, FALSE);
  (void)::SetUnhandledExceptionFilter(g_previous_filter);
}

std::expected<TerminalEvents, std::error_code> InteractiveTerminal::wait() {
  TerminalEvents events;
  std::array<INPUT_RECORD, 64> records{};
  while (events.keys.empty() && !events.redraw) {
    DWORD got = 0;
    if (!::ReadConsoleInputW(g_input, records.data(), static_cast<DWORD>(records.size()), &got)) {
      return std::unexpected(last_error());
    }
    for (DWORD i = 0; i < got; ++i) {
      const INPUT_RECORD& record = records[i];
      if (record.EventType == WINDOW_BUFFER_SIZE_EVENT) {
        events.redraw = true;
      } else if (record.EventType == KEY_EVENT) {
        const KEY_EVENT_RECORD& key = record.Event.KeyEvent;
        g_mapper.map(ConsoleKeyEvent{.key_down = key.bKeyDown != FALSE,
                                     .repeat = key.wRepeatCount,
                                     .virtual_key = key.wVirtualKeyCode,
                                     .unit = static_cast<char16_t>(key.uChar.UnicodeChar),
                                     .control_state = key.dwControlKeyState},
                     events.keys);
      }
    }
  }
  return events;
}

std::expected<void, std::error_code> InteractiveTerminal::suspend() {
  return {};
}

}  // namespace omb_desktop::tui
