#pragma once
// Keys of the terminal browser, decoded from the bytes of one read of standard input.
#include <cstdint>
#include <optional>
#include <span>
#include <string_view>

namespace omb_desktop::tui {

enum class KeyCode : std::uint8_t {
  Char,
  Enter,
  Backspace,
  Tab,
  BackTab,
  Up,
  Down,
  Left,
  Right,
  PageUp,
  PageDown,
  Esc,
  CtrlC,
  // Read only when the terminal is read key by key (see key_decoder.h).
  Home,
  End,
  Suspend,  // Ctrl-Z
};

// One key press; `ch` is the character of a `Char` key and 0 otherwise.
struct Key {
  KeyCode code = KeyCode::Char;
  char32_t ch = 0;

  [[nodiscard]] static constexpr Key character(char32_t c) { return Key{KeyCode::Char, c}; }
  [[nodiscard]] constexpr bool is_char(char32_t c) const {
    return code == KeyCode::Char && ch == c;
  }

  friend constexpr bool operator==(const Key&, const Key&) = default;
};

// One row of a view's key table: a key and what it does there.
template <class Action>
struct KeyBinding {
  Key key;
  Action action;
};

// What `key` does by `bindings`; none when the table does not bind it.
template <class Action>
[[nodiscard]] constexpr std::optional<Action> find_action(
    std::span<const KeyBinding<Action>> bindings, Key key) {
  for (const auto& binding : bindings) {
    if (binding.key == key) return binding.action;
  }
  return std::nullopt;
}

// The key a single control byte is (Ctrl-C, Backspace, Tab, Enter), if any.
[[nodiscard]] std::optional<Key> control_byte_key(unsigned char byte);

// The key at the start of one read (1 to 32 bytes); whatever follows the first key is
// dropped. No key when the bytes form none (nothing read, or text that is not UTF-8).
[[nodiscard]] std::optional<Key> parse_key_sequence(std::string_view bytes);

}  // namespace omb_desktop::tui
