/*
 * Converts between the console's UTF-16 and the browser's UTF-8.
 */
#include "tui/console_text.h"

#include "core/utf16.h"
#include "core/utf8.h"

namespace omb_desktop::tui {

namespace {

constexpr char16_t kCtrlZ = u'\x1A';

}  // namespace

std::string console_input_bytes(std::u16string_view units) {
  // Only a leading Ctrl-Z ends input; one later in the line passes through.
  if (units.starts_with(kCtrlZ)) return {};
  return core::utf8_from_utf16_lossy(units);
}

std::u16string console_output_text(std::string_view bytes) {
  // Well-formed UTF-8 is well-formed WTF-8, read back exactly.
  const std::u16string units = core::utf16_from_wtf8(core::decode_utf8_lossy(bytes));
  std::u16string text;
  // Reserves about one extra unit per 64 for added carriage returns; more simply grows the string.
  text.reserve(units.size() + units.size() / 64);
  for (const char16_t unit : units) {
    // A line feed already preceded by a carriage return gets no second one: "\r\n" stays, "\n"
    // becomes "\r\n".
    if (unit == u'\n' && (text.empty() || text.back() != u'\r')) text.push_back(u'\r');
    text.push_back(unit);
  }
  return text;
}

}  // namespace omb_desktop::tui
