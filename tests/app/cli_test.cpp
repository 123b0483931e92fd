/*
 * Checks parse_cli against the shared expected texts. It covers every option parsed with its value
 * kept as typed, help and version as successful exits with exact output, and each usage error as
 * status 2 with exact error text.
 */
#include "app/cli.h"

#include "app/expected_texts.h"

#include <gtest/gtest.h>

#include <vector>

namespace omb_desktop::app {
namespace {

// Lets each test pass a braced list of literals; parse_cli reads them through this vector.
std::expected<Cli, cli::Exit> parse(std::vector<std::string_view> args) {
  return parse_cli(args);
}

TEST(Cli, ParsesEveryOptionKeepingValuesAsTyped) {
  // Width 0 and height 4294967295, the largest 32-bit value, are both accepted, and the profile
  // keeps its surrounding blanks.
  auto cli = parse({"--tui", "--tv", "--profile", "  kid1 ", "--url=https://x.test/", "--width",
                    "0", "--height=4294967295", "--new-window", "--config", "desktop.json",
                    "--print-url", "--energy", "--interactive"});
  ASSERT_TRUE(cli.has_value()) << cli.error().err;
  EXPECT_TRUE(cli->tui && cli->tv && cli->new_window && cli->print_url && cli->energy &&
              cli->interactive);
  EXPECT_EQ(cli->profile, "  kid1 ");
  EXPECT_EQ(cli->url, "https://x.test/");
  EXPECT_EQ(cli->width, 0u);
  EXPECT_EQ(cli->height, 4294967295u);
  EXPECT_EQ(cli->config, std::filesystem::path("desktop.json"));

  auto none = parse({});
  ASSERT_TRUE(none.has_value());
  // With no arguments, every flag is false and every optional value is empty.
  EXPECT_FALSE(none->tui || none->profile || none->width || none->config || none->interactive);
}

TEST(Cli, HelpAndVersion) {
  // -h still ends parsing with status 0 when another option comes before it.
  auto help = parse({"--tui", "-h"});
  ASSERT_FALSE(help.has_value());
  EXPECT_EQ(help.error().status, 0);
  EXPECT_EQ(help.error().out, expected::kHelp);
  for (std::string_view v : {"-V", "--version"}) {
    auto version = parse({v});
    ASSERT_FALSE(version.has_value());
    EXPECT_EQ(version.error().status, 0);
    EXPECT_EQ(version.error().out, expected::kVersion);
    EXPECT_EQ(version.error().err, "");
  }
}

TEST(Cli, UsageErrors) {
  for (const auto& c : expected::kUsageErrors) {
    auto r = parse(c.args);
    ASSERT_FALSE(r.has_value()) << c.first_lines;
    EXPECT_EQ(r.error().status, 2);
    EXPECT_EQ(r.error().out, "");
    // Each usage error prints its own first lines followed by the shared usage tail, and nothing
    // on standard output.
    EXPECT_EQ(r.error().err, c.first_lines + std::string(expected::kUsageTail)) << c.first_lines;
  }
}

}  // namespace
}  // namespace omb_desktop::app
