#include "core/path.h"

#include <gtest/gtest.h>

namespace omb_desktop::core {
namespace {

TEST(Path, DisplayPathReplacesBytesThatAreNotUtf8) {
  const struct {
    std::filesystem::path path;
    std::string shown;
  } cases[] = {
      {"/home/ana/desktop.json", "/home/ana/desktop.json"},
      {"/tmp/caf\xC3\xA9/x", "/tmp/caf\xC3\xA9/x"},
      {"/tmp/\xFF/x", "/tmp/\xEF\xBF\xBD/x"},
      {"a\xE2\x82", "a\xEF\xBF\xBD"},
      {"", ""},
  };
  for (const auto& c : cases) EXPECT_EQ(display_path(c.path), c.shown) << c.shown;
}

}  // namespace
}  // namespace omb_desktop::core
