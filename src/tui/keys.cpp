#include "tui/keys.h"

#include "core/utf8.h"

namespace omb_desktop::tui {

namespace {

constexpr char kEsc = '\x1b';

// Escape sequences that name a key; any other input starting with ESC is the Esc key.
struct EscapeSequence {
  std::string_view bytes;
  KeyCode code;
};

constexpr EscapeSequence kEscapeSequences[] = {
    {"\x1b[A", KeyCode::Up},        {"\x1b[B", KeyCode::Down},    {"\x1b[C", KeyCode::Right},
    {"\x1b[D", KeyCode::Left},      {"\x1b[Z", KeyCode::BackTab}, {"\x1b[5~", KeyCode::PageUp},
    {"\x1b[6~", KeyCode::PageDown},
};

// Single control bytes that are keys of their own.
struct ControlByte {
  unsigned char byte;
  KeyCode code;
};

constexpr ControlByte kControlBytes[] = {
    {3, KeyCode::CtrlC}, {8, KeyCode::Backspace}, {127, KeyCode::Backspace},
    {9, KeyCode::Tab},   {10, KeyCode::Enter},    {13, KeyCode::Enter},
};

}  // namespace

std::optional<Key> control_byte_key(unsigned char byte) {
  for (const auto& control : kControlBytes) {
    if (control.byte == byte) return Key{control.code};
  }
  return std::nullopt;
}

std::optional<Key> parse_key_sequence(std::string_view bytes) {
  if (bytes.empty()) return std::nullopt;
  const auto first = static_cast<unsigned char>(bytes.front());
  if (auto key = control_byte_key(first)) return key;
  if (bytes.front() == kEsc) {
    for (const auto& sequence : kEscapeSequences) {
      if (bytes.starts_with(sequence.bytes)) return Key{sequence.code};
    }
    return Key{KeyCode::Esc};
  }
  if (first >= 32 && first <= 126) return Key::character(first);
  // Other control bytes and everything outside ASCII: the read as UTF-8 text.
  if (!core::is_valid_utf8(bytes)) return std::nullopt;
  std::size_t pos = 0;
  return Key::character(core::next_code_point(bytes, pos));
}

}  // namespace omb_desktop::tui
