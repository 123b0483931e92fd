/*
 * Tests how paths move between native strings and text. path_from_native_bytes and native_bytes
 * round-trip any native string. display_path puts U+FFFD in place of bytes that are not UTF-8.
 * path_text gives nullopt for those. is_absolute_path applies Windows or POSIX rules by platform.
 */
#include "core/path.h"

#include "core/utf8.h"

#include <gtest/gtest.h>

namespace omb_desktop::core {
namespace {

TEST(Path, DisplayPathReplacesBytesThatAreNotUtf8) {
  const struct {
    std::string native;  // the native string as the program carries it
    std::string shown;
  } cases[] = {
      {"/home/ana/desktop.json", "/home/ana/desktop.json"},
      {"/tmp/caf\xC3\xA9/x", "/tmp/caf\xC3\xA9/x"},
      {"/tmp/\xFF/x", "/tmp/\xEF\xBF\xBD/x"},
      {"a\xE2\x82", "a\xEF\xBF\xBD"},
      {"", ""},
  };
  for (const auto& c : cases) {
    const std::filesystem::path path = path_from_native_bytes(c.native);
    EXPECT_EQ(display_path(path), c.shown) << c.shown;
  }
}

// A native string that is not valid Unicode (bytes on POSIX systems, an unpaired
// surrogate on Windows) survives the trip exactly, and has no text.
TEST(Path, NativeStringsRoundTripAndOnlyUnicodeHasText) {
  for (const std::string native : {"/tmp/caf\xC3\xA9/x",
                                   "a\xED\xA0\x80"
                                   "b",
                                   ""}) {
    const std::filesystem::path path = path_from_native_bytes(native);
    EXPECT_EQ(native_bytes(path), native);
    EXPECT_EQ(path_text(path), is_valid_utf8(native) ? std::optional(native) : std::nullopt);
  }
}

TEST(Path, AbsolutePathsPerPlatform) {
  const struct {
    std::string_view path;
    bool windows;
    bool posix;
  } cases[] = {
      {R"(C:\Apps)", true, false},
      {"c:/apps", true, false},
      {R"(\\server\share)", true, false},
      {"//server/share", true, true},
      {R"(\Apps)", false, false},
      {"C:Apps", false, false},
      {"C:", false, false},
      {"/usr/bin", false, true},
      {".", false, false},
      {"bin", false, false},
      {"./bin", false, false},
      {"", false, false},
      {"1:\\x", false, false},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(is_absolute_path(Platform::Windows, c.path), c.windows) << c.path;
    EXPECT_EQ(is_absolute_path(Platform::Linux, c.path), c.posix) << c.path;
    // macOS shares the POSIX column.
    EXPECT_EQ(is_absolute_path(Platform::MacOS, c.path), c.posix) << c.path;
  }
}

}  // namespace
}  // namespace omb_desktop::core
