/*
 * Turns console key events into browser keys. A table lookup picks out navigation and editing
 * keys, Ctrl-C is caught by its character, and other key-downs become printable characters. A high
 * surrogate is held in the mapper between two events so that the following low half completes one
 * character. Each key is appended as many times as the event repeats, within a clamp.
 */
#include "tui/console_input.h"

#include <algorithm>
#include <optional>

namespace omb_desktop::tui {

namespace {

// A held key repeats; more than this many repeats in one event are not taken.
constexpr std::uint16_t kMostRepeats = 64;

struct VirtualKey {
  std::uint16_t code;
  KeyCode key;
};

// Each virtual key appears once; only Tab is refined further, into BackTab when Shift is held.
constexpr VirtualKey kVirtualKeys[] = {
    {console::kBack, KeyCode::Backspace}, {console::kTab, KeyCode::Tab},
    {console::kReturn, KeyCode::Enter},   {console::kEscape, KeyCode::Esc},
    {console::kPrior, KeyCode::PageUp},   {console::kNext, KeyCode::PageDown},
    {console::kEnd, KeyCode::End},        {console::kHome, KeyCode::Home},
    {console::kLeft, KeyCode::Left},      {console::kUp, KeyCode::Up},
    {console::kRight, KeyCode::Right},    {console::kDown, KeyCode::Down},
};

constexpr char16_t kCtrlC = u'\x03';

bool is_high_surrogate(char16_t unit) {
  return unit >= 0xD800 && unit <= 0xDBFF;
}

bool is_low_surrogate(char16_t unit) {
  return unit >= 0xDC00 && unit <= 0xDFFF;
}

std::optional<Key> special_key(const ConsoleKeyEvent& event) {
  // Ctrl-C is tested on the character unit before any virtual key, so it wins whatever key
  // produced it.
  if (event.unit == kCtrlC) return Key{KeyCode::CtrlC};
  for (const auto& virtual_key : kVirtualKeys) {
    if (virtual_key.code != event.virtual_key) continue;
    if (virtual_key.key == KeyCode::Tab && (event.control_state & console::kShiftPressed) != 0)
      return Key{KeyCode::BackTab};
    return Key{virtual_key.key};
  }
  return std::nullopt;
}

}  // namespace

void ConsoleKeyMapper::map(const ConsoleKeyEvent& event, std::vector<Key>& keys) {
  if (!event.key_down) return;
  std::optional<Key> key = special_key(event);
  if (!key) {
    const char16_t unit = event.unit;
    if (is_high_surrogate(unit)) {
      high_surrogate_ = unit;
      return;
    }
    if (is_low_surrogate(unit)) {
      // A low surrogate with no held high half is dropped.
      if (high_surrogate_ == 0) return;
      // Example: D83D then DE00 gives 0x10000 + (0x3D << 10) + 0x200 = 0x1F600.
      key = Key::character(0x10000 + ((static_cast<char32_t>(high_surrogate_) - 0xD800) << 10) +
                           (static_cast<char32_t>(unit) - 0xDC00));
    } else if (unit >= 0x20 && unit != 0x7F) {
      key = Key::character(unit);
    }
  }
  // Any event other than a high surrogate clears the held half, so a high surrogate followed by
  // another key is lost.
  high_surrogate_ = 0;
  if (!key) return;
  // A repeat count of 0 still yields one key; 1000 yields 64.
  const std::uint16_t times = std::clamp<std::uint16_t>(event.repeat, 1, kMostRepeats);
  keys.insert(keys.end(), times, *key);
}

}  // namespace omb_desktop::tui
