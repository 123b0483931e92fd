#include "tui/keys.h"

#include <gtest/gtest.h>

#include <optional>
#include <string>

namespace omb_desktop::tui {
namespace {

TEST(ParseKeySequence, DecodesTheFirstKeyOfARead) {
  struct Case {
    std::string bytes;
    std::optional<Key> key;
  };
  const Key esc{KeyCode::Esc};
  const Case cases[] = {
      {"", std::nullopt},
      {"\x03", Key{KeyCode::CtrlC}},
      {"\x03q\n", Key{KeyCode::CtrlC}},
      {"\x08", Key{KeyCode::Backspace}},
      {"\x7f", Key{KeyCode::Backspace}},
      {"\t", Key{KeyCode::Tab}},
      {"\t\n", Key{KeyCode::Tab}},
      {"\n", Key{KeyCode::Enter}},
      {"\r", Key{KeyCode::Enter}},
      {"\r\n", Key{KeyCode::Enter}},
      {"\x1b[A", Key{KeyCode::Up}},
      {"\x1b[B\n", Key{KeyCode::Down}},
      {"\x1b[C", Key{KeyCode::Right}},
      {"\x1b[D", Key{KeyCode::Left}},
      {"\x1b[Z", Key{KeyCode::BackTab}},
      {"\x1b[5~", Key{KeyCode::PageUp}},
      {"\x1b[6~\n", Key{KeyCode::PageDown}},
      // Everything else that starts with ESC is Esc.
      {"\x1b", esc},
      {"\x1b\n", esc},
      {"\x1bO", esc},
      {"\x1b[", esc},
      {"\x1b[E", esc},
      {"\x1b[5", esc},
      {"\x1b[5x", esc},
      {"\x1b[6\n", esc},
      {"\x1b[1;5A", esc},
      // Printable ASCII: the first character; the line feed after it does not count.
      {"j\n", Key::character('j')},
      {" ", Key::character(' ')},
      {"~", Key::character('~')},
      {"q\x03", Key::character('q')},
      // Other control bytes and non-ASCII: the whole read as UTF-8.
      {"\x04", Key::character(U'\x04')},
      {"\x04" "abc", Key::character(U'\x04')},
      {std::string("\0", 1), Key::character(U'\0')},
      {"\xc3\xa9\n", Key::character(U'\u00e9')},
      {"\xe2\x82\xac", Key::character(U'\u20ac')},
      {"\xf0\x9f\x98\x80x", Key::character(U'\U0001F600')},
      {"\xc3", std::nullopt},             // cut in the middle of a character
      {"\xe2\x82", std::nullopt},
      {"\xc3\xa9\xff", std::nullopt},     // invalid later on spoils the whole read
      {"\x80", std::nullopt},
      {"\x04\xff", std::nullopt},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(parse_key_sequence(c.bytes), c.key) << ::testing::PrintToString(c.bytes);
  }
}

}  // namespace
}  // namespace omb_desktop::tui
