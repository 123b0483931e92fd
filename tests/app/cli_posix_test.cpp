/*
 * Checks that parse_cli keeps a --config path byte for byte on POSIX, even when its bytes are not
 * valid UTF-8.
 */
#include "app/cli.h"

#include <gtest/gtest.h>

#include <vector>

namespace omb_desktop::app {
namespace {

TEST(Cli, ConfigPathKeepsBytesThatAreNotUtf8) {
  const std::vector<std::string_view> args = {"--config", "/tmp/\xFF.json"};
  auto cli = parse_cli(args);
  ASSERT_TRUE(cli.has_value()) << cli.error().err;
  EXPECT_EQ(cli->config->native(), "/tmp/\xFF.json");
}

}  // namespace
}  // namespace omb_desktop::app
