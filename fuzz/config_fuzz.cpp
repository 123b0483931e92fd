// Fuzzes the settings file's reading and writing: any text that decodes to a record
// encodes to a file that decodes to the same record, and encoding that again gives the
// same file.
#include <cstddef>
#include <cstdint>
#include <string_view>

#include "config/desktop_config.h"
#include "core/utf8.h"
#include "fuzz_support.h"

using omb_desktop::fuzz::check;

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const std::string_view text(reinterpret_cast<const char*>(data), size);
  // The file reader hands decode only UTF-8 that is not blank.
  if (!omb_desktop::core::is_valid_utf8(text) || omb_desktop::core::trim(text).empty()) return 0;
  const auto first = omb_desktop::config::decode(text);
  if (!first) {
    check(!first.error().message.empty(), "a decode failure without a message", text);
    return 0;
  }
  const std::string encoded = omb_desktop::config::encode(*first);
  check(omb_desktop::core::is_valid_utf8(encoded), "the encoded file is not UTF-8", text, encoded);
  const auto second = omb_desktop::config::decode(encoded);
  if (!second)
    omb_desktop::fuzz::fail("the encoded file does not decode", encoded, second.error().message);
  check(*second == *first, "the record changed on its way through the file", text, encoded);
  check(omb_desktop::config::encode(*second) == encoded, "encoding is not stable", encoded);
  return 0;
}
