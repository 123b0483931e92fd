#pragma once
// Keys from the bytes a terminal sends when it is read key by key: every key of a read
// counts, in order, and an escape sequence or a character split across reads is joined.
// The decoder only decodes; waiting is the caller's: while something is pending it waits
// at most kEscapeWait for more bytes, and calls `expire` when none came.
#include "tui/keys.h"

#include <chrono>
#include <string>
#include <string_view>
#include <vector>

namespace omb_desktop::tui {

// How long a lone Esc byte waits for the rest of a sequence before it is the Esc key.
inline constexpr std::chrono::milliseconds kEscapeWait{25};

class KeyDecoder {
 public:
  // Decodes `bytes` after whatever was pending, appending the keys they complete to
  // `keys`. Bytes that form no key (an unknown sequence, bytes that are not UTF-8) are
  // dropped.
  void feed(std::string_view bytes, std::vector<Key>& keys);

  // True when the bytes so far end inside a sequence or a character.
  [[nodiscard]] bool pending() const noexcept { return !pending_.empty(); }

  // No more bytes came in time: a begun escape sequence is the Esc key, a begun character
  // is nothing.
  void expire(std::vector<Key>& keys);

 private:
  std::string pending_;
};

}  // namespace omb_desktop::tui
