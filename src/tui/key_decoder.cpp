#include "tui/key_decoder.h"

#include "core/utf8.h"

#include <optional>

namespace omb_desktop::tui {

namespace {

constexpr char kEsc = '\x1b';
// A control sequence longer than this, final byte included, is not one a key sends: the
// Esc key and text.
constexpr std::size_t kLongestSequence = 16;

// Ctrl-Z: read key by key, the terminal no longer stops the program itself, so the byte
// reaches the browser.
constexpr unsigned char kCtrlZ = 26;

// The final byte of "ESC [ ... x" or "ESC O x" that names a key.
struct FinalByte {
  char byte;
  KeyCode code;
};

constexpr FinalByte kFinalBytes[] = {
    {'A', KeyCode::Up},   {'B', KeyCode::Down}, {'C', KeyCode::Right},   {'D', KeyCode::Left},
    {'H', KeyCode::Home}, {'F', KeyCode::End},  {'Z', KeyCode::BackTab},
};

// "ESC [ n ~": the number names the key.
struct TildeKey {
  std::string_view number;
  KeyCode code;
};

constexpr TildeKey kTildeKeys[] = {
    {"1", KeyCode::Home}, {"7", KeyCode::Home},   {"4", KeyCode::End},
    {"8", KeyCode::End},  {"5", KeyCode::PageUp}, {"6", KeyCode::PageDown},
};

std::optional<Key> control_key(unsigned char byte) {
  if (byte == kCtrlZ) return Key{KeyCode::Suspend};
  return control_byte_key(byte);
}

// The key of a whole control sequence: `parameters` are the bytes between "ESC [" and
// the final byte. A modifier ("1;5A", Ctrl and an arrow) does not change the key.
std::optional<Key> sequence_key(std::string_view parameters, char final_byte) {
  if (final_byte == '~') {
    const std::string_view number = parameters.substr(0, parameters.find(';'));
    for (const auto& tilde : kTildeKeys) {
      if (tilde.number == number) return Key{tilde.code};
    }
    return std::nullopt;
  }
  for (const auto& final : kFinalBytes) {
    if (final.byte == final_byte) return Key{final.code};
  }
  return std::nullopt;
}

// Bytes a UTF-8 character starting with `lead` has; 0 for a byte that starts none.
std::size_t utf8_length(unsigned char lead) {
  if (lead >= 0xC2 && lead <= 0xDF) return 2;
  if (lead >= 0xE0 && lead <= 0xEF) return 3;
  if (lead >= 0xF0 && lead <= 0xF4) return 4;
  return 0;
}

bool is_continuation(unsigned char byte) {
  return (byte & 0xC0) == 0x80;
}

enum class Step { Done, NeedMore };

// Decodes the key at `pos` of `bytes`, advancing past it; NeedMore when the bytes end
// inside it.
Step decode_one(std::string_view bytes, std::size_t& pos, std::vector<Key>& keys) {
  const auto byte = static_cast<unsigned char>(bytes[pos]);
  if (byte == static_cast<unsigned char>(kEsc)) {
    if (pos + 1 == bytes.size()) return Step::NeedMore;
    const char kind = bytes[pos + 1];
    if (kind == '[') {
      // Parameter bytes, then intermediate bytes, then the final byte, all within
      // kLongestSequence bytes: whether a sequence is a key never depends on how much of
      // it one read brought.
      const std::size_t last = pos + kLongestSequence - 1;  // the final byte's latest place
      std::size_t end = pos + 2;
      while (end < bytes.size() && end < last && bytes[end] >= 0x30 && bytes[end] <= 0x3F) ++end;
      while (end < bytes.size() && end < last && bytes[end] >= 0x20 && bytes[end] <= 0x2F) ++end;
      if (end == bytes.size()) return Step::NeedMore;
      if (bytes[end] >= 0x40 && bytes[end] <= 0x7E) {
        if (auto key = sequence_key(bytes.substr(pos + 2, end - pos - 2), bytes[end]))
          keys.push_back(*key);
        pos = end + 1;
        return Step::Done;
      }
    } else if (kind == 'O') {
      if (pos + 2 == bytes.size()) return Step::NeedMore;
      const char final_byte = bytes[pos + 2];
      if (final_byte >= 0x40 && final_byte <= 0x7E) {
        if (auto key = sequence_key({}, final_byte)) keys.push_back(*key);
        pos += 3;
        return Step::Done;
      }
    }
    // Esc on its own, or with a key pressed together with Alt: the Esc key, and what
    // follows decoded by itself.
    keys.push_back(Key{KeyCode::Esc});
    ++pos;
    return Step::Done;
  }
  if (auto key = control_key(byte)) {
    keys.push_back(*key);
    ++pos;
    return Step::Done;
  }
  if (byte < 0x80) {
    keys.push_back(Key::character(byte));
    ++pos;
    return Step::Done;
  }
  const std::size_t length = utf8_length(byte);
  if (length == 0) {
    ++pos;  // no character starts here
    return Step::Done;
  }
  std::size_t have = 1;
  while (have < length && pos + have < bytes.size() &&
         is_continuation(static_cast<unsigned char>(bytes[pos + have])))
    ++have;
  if (have < length && pos + have == bytes.size()) return Step::NeedMore;
  const std::string_view candidate = bytes.substr(pos, have);
  if (have == length && core::is_valid_utf8(candidate)) {
    std::size_t at = 0;
    keys.push_back(Key::character(core::next_code_point(candidate, at)));
    pos += length;
  } else {
    ++pos;  // an ill-formed sequence: skip its lead byte and look on
  }
  return Step::Done;
}

}  // namespace

void KeyDecoder::feed(std::string_view bytes, std::vector<Key>& keys) {
  std::string joined;
  if (!pending_.empty()) {
    joined = std::move(pending_);
    joined.append(bytes);
    bytes = joined;
  }
  pending_.clear();
  std::size_t pos = 0;
  while (pos < bytes.size()) {
    if (decode_one(bytes, pos, keys) == Step::NeedMore) {
      pending_.assign(bytes.substr(pos));
      return;
    }
  }
}

void KeyDecoder::expire(std::vector<Key>& keys) {
  if (pending_.starts_with(kEsc)) keys.push_back(Key{KeyCode::Esc});
  pending_.clear();
}

}  // namespace omb_desktop::tui
