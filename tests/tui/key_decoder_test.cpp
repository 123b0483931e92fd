#include "tui/key_decoder.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace omb_desktop::tui {
namespace {

using Keys = std::vector<Key>;

Keys decode(const std::vector<std::string>& reads, bool expire = false) {
  KeyDecoder decoder;
  Keys keys;
  for (const auto& read : reads) decoder.feed(read, keys);
  if (expire) decoder.expire(keys);
  return keys;
}

Key k(KeyCode code) {
  return Key{code};
}

Key c(char32_t ch) {
  return Key::character(ch);
}

TEST(KeyDecoder, EveryKeyOfAReadCountsInOrder) {
  struct Case {
    std::string bytes;
    Keys keys;
  };
  const Case cases[] = {
      {"jjk", {c('j'), c('j'), c('k')}},
      {"ma\xc3\xa9\r", {c('m'), c('a'), c(U'\u00e9'), k(KeyCode::Enter)}},
      {"\x1b[A\x1b[B\x1b[C\x1b[D\x1b[Z",
       {k(KeyCode::Up), k(KeyCode::Down), k(KeyCode::Right), k(KeyCode::Left),
        k(KeyCode::BackTab)}},
      {"\x1b[5~\x1b[6~", {k(KeyCode::PageUp), k(KeyCode::PageDown)}},
      // Home and End as the common terminals send them.
      {"\x1b[H\x1b[F\x1bOH\x1bOF\x1b[1~\x1b[4~\x1b[7~\x1b[8~",
       {k(KeyCode::Home), k(KeyCode::End), k(KeyCode::Home), k(KeyCode::End), k(KeyCode::Home),
        k(KeyCode::End), k(KeyCode::Home), k(KeyCode::End)}},
      // Application cursor keys and modifiers name the same keys.
      {"\x1bOA\x1b[1;5B", {k(KeyCode::Up), k(KeyCode::Down)}},
      {"\x03\x1a\x7f\x08\t\n",
       {k(KeyCode::CtrlC), k(KeyCode::Suspend), k(KeyCode::Backspace), k(KeyCode::Backspace),
        k(KeyCode::Tab), k(KeyCode::Enter)}},
      // Other control bytes are characters, as in the line mode.
      {"\x04", {c(U'\x04')}},
      // Sequences of keys the browser has no use for are dropped whole.
      {"a\x1b[3~b\x1b[15~\x1b[M", {c('a'), c('b')}},
      // Esc followed by something that starts no sequence: Esc, then that key.
      {"\x1bq", {k(KeyCode::Esc), c('q')}},
      {"\x1b\x1b[A", {k(KeyCode::Esc), k(KeyCode::Up)}},
      {"\x1b[\x03", {k(KeyCode::Esc), c('['), k(KeyCode::CtrlC)}},
      // Bytes that are no UTF-8 are skipped; the keys around them stay.
      {"a\xffz\x80\xc3(", {c('a'), c('z'), c('(')}},
      {"\xf0\x9f\x98\x80", {c(U'\U0001F600')}},
  };
  for (const auto& cs : cases) {
    EXPECT_EQ(decode({cs.bytes}), cs.keys) << ::testing::PrintToString(cs.bytes);
  }
}

TEST(KeyDecoder, JoinsWhatIsSplitAcrossReads) {
  EXPECT_EQ(decode({"\x1b", "[A"}), (Keys{k(KeyCode::Up)}));
  EXPECT_EQ(decode({"\x1b[", "5", "~x"}), (Keys{k(KeyCode::PageUp), c('x')}));
  EXPECT_EQ(decode({"\x1bO", "F"}), (Keys{k(KeyCode::End)}));
  EXPECT_EQ(decode({"a\xe6\x97", "\xa5"}), (Keys{c('a'), c(U'\u65e5')}));
  EXPECT_EQ(decode({"\xf0", "\x9f", "\x98", "\x80"}), (Keys{c(U'\U0001F600')}));
}

// Wherever the reads split a stream of keys, the keys are the same.
TEST(KeyDecoder, TheKeysDoNotDependOnWhereReadsSplitThem) {
  const std::string stream =
      "a\x1b[A\xe6\x97\xa5\x1b[1;5B\x1bOH\x1b[6~\xf0\x9f\x98\x80\x1bq\x1b[3~\r\x03z";
  const Keys whole = decode({stream}, true);
  ASSERT_EQ(whole.size(), 12u);
  for (std::size_t cut = 0; cut <= stream.size(); ++cut) {
    EXPECT_EQ(decode({stream.substr(0, cut), stream.substr(cut)}, true), whole) << cut;
    for (std::size_t second = cut; second <= stream.size(); ++second) {
      EXPECT_EQ(
          decode({stream.substr(0, cut), stream.substr(cut, second - cut), stream.substr(second)},
                 true),
          whole)
          << cut << " " << second;
    }
  }
}

// A sequence of at most 16 bytes may be a key; a longer one never is (it is the Esc key
// and text), also when it ends with a final byte and came in one read.
TEST(KeyDecoder, ASequenceTooLongForAKeyIsEscAndTextWhereverReadsSplitIt) {
  struct Case {
    std::string stream;
    Keys starts;
  };
  const Case cases[] = {
      {"\x1b[1;1;1;1;1;1;1Ax", {k(KeyCode::Up), c('x')}},
      {"\x1b[1;1;1;1;1;1;1;Ax", {k(KeyCode::Esc), c('['), c('1')}},
      {"\x1b['" + std::string(23, '"') + "']\x1b", {k(KeyCode::Esc), c('['), c('\'')}},
  };
  for (const auto& cs : cases) {
    SCOPED_TRACE(::testing::PrintToString(cs.stream));
    const Keys whole = decode({cs.stream}, true);
    ASSERT_GE(whole.size(), cs.starts.size());
    EXPECT_EQ(Keys(whole.begin(), whole.begin() + static_cast<std::ptrdiff_t>(cs.starts.size())),
              cs.starts);
    for (std::size_t cut = 0; cut <= cs.stream.size(); ++cut) {
      EXPECT_EQ(decode({cs.stream.substr(0, cut), cs.stream.substr(cut)}, true), whole) << cut;
    }
  }
}

TEST(KeyDecoder, SaysWhenItWaitsAndDecidesWhenTheWaitIsOver) {
  KeyDecoder decoder;
  Keys keys;
  decoder.feed("j\x1b", keys);
  EXPECT_EQ(keys, (Keys{c('j')}));
  EXPECT_TRUE(decoder.pending());
  decoder.expire(keys);
  EXPECT_EQ(keys, (Keys{c('j'), k(KeyCode::Esc)}));
  EXPECT_FALSE(decoder.pending());

  // What expires: a begun sequence is Esc, a begun character nothing.
  EXPECT_EQ(decode({"\x1b["}, true), (Keys{k(KeyCode::Esc)}));
  EXPECT_EQ(decode({"\x1b[5"}, true), (Keys{k(KeyCode::Esc)}));
  EXPECT_EQ(decode({"\x1bO"}, true), (Keys{k(KeyCode::Esc)}));
  EXPECT_EQ(decode({"x\xe6\x97"}, true), (Keys{c('x')}));
  // After expiring, the decoder starts afresh.
  decoder.feed("\xe6", keys);
  decoder.expire(keys);
  decoder.feed("[A", keys);
  EXPECT_EQ(keys, (Keys{c('j'), k(KeyCode::Esc), c('['), c('A')}));

  // Nothing pending after whole keys; a runaway sequence does not hold input back.
  KeyDecoder whole;
  whole.feed("\x1b[A", keys);
  EXPECT_FALSE(whole.pending());
  whole.feed("\x1b[1;2;3;4;5;6;7;8;9", keys);
  EXPECT_FALSE(whole.pending());
}

}  // namespace
}  // namespace omb_desktop::tui
