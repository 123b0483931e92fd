// Fuzzes key decoding on one read of standard input (1 to 32 bytes): the key follows from
// the first byte as the key table says, a character key carries a Unicode scalar value,
// and only the beginning of the read counts.
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "core/utf8.h"
#include "fuzz_support.h"
#include "tui/key_decoder.h"
#include "tui/keys.h"

namespace {

using omb_desktop::fuzz::check;
using omb_desktop::tui::Key;
using omb_desktop::tui::KeyCode;

bool is_escape_key(KeyCode code) {
  switch (code) {
    case KeyCode::Up:
    case KeyCode::Down:
    case KeyCode::Left:
    case KeyCode::Right:
    case KeyCode::BackTab:
    case KeyCode::PageUp:
    case KeyCode::PageDown:
    case KeyCode::Esc:
      return true;
    default:
      return false;
  }
}

// The interactive mode's decoder: the keys of the bytes do not depend on how the reads
// split them.
void check_split_reads(std::string_view bytes) {
  using omb_desktop::tui::KeyDecoder;
  std::vector<Key> whole;
  KeyDecoder one;
  one.feed(bytes, whole);
  one.expire(whole);
  const std::size_t cut = static_cast<unsigned char>(bytes[0]) % bytes.size();
  std::vector<Key> split;
  KeyDecoder two;
  two.feed(bytes.substr(0, cut), split);
  two.feed(bytes.substr(cut), split);
  two.expire(split);
  check(whole == split, "split reads gave other keys", bytes);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  if (size == 0 || size > 32) return 0;
  const std::string_view bytes(reinterpret_cast<const char*>(data), size);
  check_split_reads(bytes);
  const auto key = omb_desktop::tui::parse_key_sequence(bytes);
  const auto first = static_cast<unsigned char>(bytes[0]);

  switch (first) {
    case 3:
      check(key == Key{KeyCode::CtrlC}, "byte 3 is not CtrlC", bytes);
      return 0;
    case 8:
    case 127:
      check(key == Key{KeyCode::Backspace}, "byte 8 or 127 is not Backspace", bytes);
      return 0;
    case 9:
      check(key == Key{KeyCode::Tab}, "byte 9 is not Tab", bytes);
      return 0;
    case 10:
    case 13:
      check(key == Key{KeyCode::Enter}, "byte 10 or 13 is not Enter", bytes);
      return 0;
    case 27:
      check(key && is_escape_key(key->code), "an escape sequence gave no escape key", bytes);
      // Only the first three bytes (four for the page keys) decide.
      check(key == omb_desktop::tui::parse_key_sequence(bytes.substr(0, 4)),
            "bytes after the key changed it", bytes);
      return 0;
    default:
      break;
  }
  if (first >= 32 && first < 127) {
    check(key == Key::character(first), "a printable byte is not its own character", bytes);
    check(key == omb_desktop::tui::parse_key_sequence(bytes.substr(0, 1)),
          "bytes after the key changed it", bytes);
    return 0;
  }
  // Any other first byte: the whole read is UTF-8 text and its first character counts.
  if (!omb_desktop::core::is_valid_utf8(bytes)) {
    check(!key, "a read that is not UTF-8 gave a key", bytes);
    return 0;
  }
  std::size_t pos = 0;
  const char32_t expected = omb_desktop::core::next_code_point(bytes, pos);
  check(key == Key::character(expected), "the first character of the read is not the key", bytes);
  check(expected <= 0x10FFFF && (expected < 0xD800 || expected > 0xDFFF),
        "a key that is no scalar value", bytes);
  return 0;
}
