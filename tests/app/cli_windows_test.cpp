#include "app/cli.h"

#include <gtest/gtest.h>

#include <vector>

namespace omb_desktop::app {
namespace {

// Arguments arrive as WTF-8 (see app/arguments.h): an unpaired surrogate is refused in a
// text value and kept in a path, which is rebuilt as the wide name it came from.
TEST(Cli, ConfigPathKeepsUnpairedSurrogates) {
  const std::string lone = "\xED\xA0\x80";  // U+D800 on its own
  const std::string path = "C:\\caf\xC3\xA9" + lone + ".json";
  const std::vector<std::string_view> args = {"--config", path};
  auto cli = parse_cli(args);
  ASSERT_TRUE(cli.has_value()) << cli.error().err;
  EXPECT_EQ(cli->config->native(), std::wstring(L"C:\\caf\u00e9") + wchar_t(0xD800) + L".json");

  const std::vector<std::string_view> text = {"--profile", lone};
  auto refused = parse_cli(text);
  ASSERT_FALSE(refused.has_value());
  EXPECT_EQ(refused.error().status, 2);
  EXPECT_TRUE(refused.error().err.starts_with(
      "error: invalid UTF-8 was detected in one or more arguments\n"));
}

}  // namespace
}  // namespace omb_desktop::app
