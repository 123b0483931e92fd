/*
 * Checks that quoted escapes the quote, backslash and control bytes, but passes 0x7f and UTF-8
 * bytes through unchanged.
 */
#include "json/emit.h"

#include <gtest/gtest.h>

namespace omb_desktop::json {
namespace {

TEST(Emit, EscapesQuoteBackslashAndControlsAndKeepsUtf8) {
  EXPECT_EQ(quoted("a\"b\\c\n\t\x01\x7f caf\xC3\xA9"), "\"a\\\"b\\\\c\\n\\t\\u0001\x7f caf\xC3\xA9\"");
}

}  // namespace
}  // namespace omb_desktop::json
