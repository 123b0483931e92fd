/*
 * Tests ConsoleKeyMapper, which appends the browser Keys for one console key event to a caller's
 * vector. A table checks single events, each on a new mapper. A sequence on one mapper checks that
 * half of a surrogate pair is held between calls.
 */
#include "tui/console_input.h"

#include <gtest/gtest.h>

#include <vector>

namespace omb_desktop::tui {
namespace {

using Keys = std::vector<Key>;

// A key-down event with a repeat count of one; a unit of 0 stands for no character and control 0
// for no modifiers.
ConsoleKeyEvent pressed(std::uint16_t virtual_key, char16_t unit = 0, std::uint32_t control = 0) {
  return ConsoleKeyEvent{.key_down = true,
                         .repeat = 1,
                         .virtual_key = virtual_key,
                         .unit = unit,
                         .control_state = control};
}

TEST(ConsoleKeyMapper, MapsConsoleKeysToTheBrowsersKeys) {
  struct Case {
    ConsoleKeyEvent event;
    Keys keys;
  };
  // Character keys map by their UTF-16 unit, even with virtual key 0. Ctrl-C is recognised with
  // either Ctrl flag, while another Ctrl letter such as Ctrl-A (unit 1) yields nothing.
  const Case cases[] = {
      {pressed(console::kUp), {Key{KeyCode::Up}}},
      {pressed(console::kDown), {Key{KeyCode::Down}}},
      {pressed(console::kLeft), {Key{KeyCode::Left}}},
      {pressed(console::kRight), {Key{KeyCode::Right}}},
      {pressed(console::kPrior), {Key{KeyCode::PageUp}}},
      {pressed(console::kNext), {Key{KeyCode::PageDown}}},
      {pressed(console::kHome), {Key{KeyCode::Home}}},
      {pressed(console::kEnd), {Key{KeyCode::End}}},
      {pressed(console::kTab, u'\t'), {Key{KeyCode::Tab}}},
      {pressed(console::kTab, u'\t', console::kShiftPressed), {Key{KeyCode::BackTab}}},
      {pressed(console::kEscape, u'\x1b'), {Key{KeyCode::Esc}}},
      {pressed(console::kReturn, u'\r'), {Key{KeyCode::Enter}}},
      {pressed(console::kBack, u'\b'), {Key{KeyCode::Backspace}}},
      {pressed('C', u'\x03', console::kLeftCtrlPressed), {Key{KeyCode::CtrlC}}},
      {pressed('C', u'\x03', console::kRightCtrlPressed), {Key{KeyCode::CtrlC}}},
      {pressed('J', u'j'), {Key::character('j')}},
      {pressed('Q', u'Q', console::kShiftPressed), {Key::character('Q')}},
      {pressed(0, u'\u00e9'), {Key::character(U'\u00e9')}},
      {pressed(0, u'\u65e5'), {Key::character(U'\u65e5')}},
      // A held key repeats.
      {ConsoleKeyEvent{.key_down = true, .repeat = 3, .virtual_key = console::kDown},
       Keys(3, Key{KeyCode::Down})},
      // Released keys, lone modifiers and other control characters are nothing.
      {ConsoleKeyEvent{.key_down = false, .repeat = 1, .virtual_key = 'J', .unit = u'j'}, {}},
      {pressed(0x10), {}},  // Shift alone
      {pressed('A', u'\x01', console::kLeftCtrlPressed), {}},
  };
  for (const auto& c : cases) {
    // A fresh mapper for each case, so a pending surrogate from one case cannot join the next.
    ConsoleKeyMapper mapper;
    Keys keys;
    mapper.map(c.event, keys);
    EXPECT_EQ(keys, c.keys) << "virtual key " << c.event.virtual_key << ", unit "
                            << static_cast<int>(c.event.unit);
  }
}

TEST(ConsoleKeyMapper, JoinsTheSurrogatesOfOneCharacter) {
  ConsoleKeyMapper mapper;
  Keys keys;
  mapper.map(pressed(0, u'\xd83d'), keys);
  EXPECT_TRUE(keys.empty());
  mapper.map(pressed(0, u'\xde00'), keys);
  EXPECT_EQ(keys, (Keys{Key::character(U'\U0001F600')}));
  // A low surrogate without its high one, or a high one followed by something else.
  keys.clear();
  // Traced: the lone low surrogate is dropped and the high one waits. 'x' then discards it and
  // comes out, and the last low surrogate again has no partner, leaving only 'x'.
  mapper.map(pressed(0, u'\xde00'), keys);
  mapper.map(pressed(0, u'\xd83d'), keys);
  mapper.map(pressed('X', u'x'), keys);
  mapper.map(pressed(0, u'\xde00'), keys);
  EXPECT_EQ(keys, (Keys{Key::character('x')}));
}

}  // namespace
}  // namespace omb_desktop::tui
