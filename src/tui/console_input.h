#pragma once
// Keys from the key events of a Windows console read event by event (ReadConsoleInputW),
// as the same keys a POSIX terminal gives. Pure, so that the mapping is tested on every
// platform; interactive_terminal_windows.cpp hands the events over.
#include "tui/keys.h"

#include <cstdint>
#include <vector>

namespace omb_desktop::tui {

// The fields of a console's KEY_EVENT_RECORD that the mapping reads.
struct ConsoleKeyEvent {
  bool key_down = true;
  std::uint16_t repeat = 1;         // wRepeatCount
  std::uint16_t virtual_key = 0;    // wVirtualKeyCode
  char16_t unit = 0;                // uChar.UnicodeChar: a UTF-16 code unit, 0 for none
  std::uint32_t control_state = 0;  // dwControlKeyState
};

// The console's own numbers: virtual keys and control-key state bits.
namespace console {
inline constexpr std::uint16_t kBack = 0x08;
inline constexpr std::uint16_t kTab = 0x09;
inline constexpr std::uint16_t kReturn = 0x0D;
inline constexpr std::uint16_t kEscape = 0x1B;
inline constexpr std::uint16_t kPrior = 0x21;  // Page Up
inline constexpr std::uint16_t kNext = 0x22;   // Page Down
inline constexpr std::uint16_t kEnd = 0x23;
inline constexpr std::uint16_t kHome = 0x24;
inline constexpr std::uint16_t kLeft = 0x25;
inline constexpr std::uint16_t kUp = 0x26;
inline constexpr std::uint16_t kRight = 0x27;
inline constexpr std::uint16_t kDown = 0x28;
inline constexpr std::uint32_t kShiftPressed = 0x0010;
inline constexpr std::uint32_t kLeftCtrlPressed = 0x0008;
inline constexpr std::uint32_t kRightCtrlPressed = 0x0004;
}  // namespace console

class ConsoleKeyMapper {
 public:
  // Appends the keys of one event to `keys`: a pressed key as many times as it repeats,
  // nothing for a released one or a key the browser has no use for. A character outside
  // the Basic Multilingual Plane arrives as two events, one per surrogate, and becomes
  // one key.
  void map(const ConsoleKeyEvent& event, std::vector<Key>& keys);

 private:
  char16_t high_surrogate_ = 0;
};

}  // namespace omb_desktop::tui
