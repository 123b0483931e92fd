#include "app/cli.h"

#include <gtest/gtest.h>

#include <vector>

namespace omb_desktop::app {
namespace {

std::expected<Cli, cli::Exit> parse(std::vector<std::string_view> args) {
  return parse_cli(args);
}

constexpr std::string_view kUsageTail =
    "\nUsage: omb-desktop [OPTIONS]\n\nFor more information, try '--help'.\n";

TEST(Cli, ParsesEveryOptionKeepingValuesAsTyped) {
  auto cli = parse({"--tui", "--tv", "--profile", "  kid 1 ", "--url=https://x.test/", "--width",
                    "0", "--height=4294967295", "--new-window", "--config", "desktop.json",
                    "--print-url", "--energy"});
  ASSERT_TRUE(cli.has_value()) << cli.error().err;
  EXPECT_TRUE(cli->tui && cli->tv && cli->new_window && cli->print_url && cli->energy);
  EXPECT_EQ(cli->profile, "  kid 1 ");
  EXPECT_EQ(cli->url, "https://x.test/");
  EXPECT_EQ(cli->width, 0u);
  EXPECT_EQ(cli->height, 4294967295u);
  EXPECT_EQ(cli->config, std::filesystem::path("desktop.json"));

  auto none = parse({});
  ASSERT_TRUE(none.has_value());
  EXPECT_FALSE(none->tui || none->profile || none->width || none->config);
}

TEST(Cli, HelpAndVersion) {
  auto help = parse({"--tui", "-h"});
  ASSERT_FALSE(help.has_value());
  EXPECT_EQ(help.error().status, 0);
  EXPECT_EQ(help.error().out,
            "Ombrevale dedicated desktop window, native terminal browser (--tui), and hardware "
            "energy meter\n"
            "\n"
            "Usage: omb-desktop [OPTIONS]\n"
            "\n"
            "Options:\n"
            "      --tui                Launch the interactive native Terminal UI over /api/v1\n"
            "      --tv                 Open the site in TV mode (?tv=1&app=desktop)\n"
            "      --profile <PROFILE>  Profile ID to pass via ?profile=<id> (persisted in "
            "desktop.json)\n"
            "      --url <URL>          Override base site URL (defaults to "
            "https://ombrevale.org)\n"
            "      --width <WIDTH>      Override desktop window width in pixels\n"
            "      --height <HEIGHT>    Override desktop window height in pixels\n"
            "      --new-window         Allow multiple desktop window instances on Linux\n"
            "      --config <CONFIG>    Override desktop.json config file path\n"
            "      --print-url          Print the resolved launch URL and exit\n"
            "      --energy             Probe hardware energy counters and exit\n"
            "  -h, --help               Print help\n"
            "  -V, --version            Print version\n");
  for (std::string_view v : {"-V", "--version"}) {
    auto version = parse({v});
    ASSERT_FALSE(version.has_value());
    EXPECT_EQ(version.error().status, 0);
    EXPECT_EQ(version.error().out, "omb-desktop 0.14.0\n");
    EXPECT_EQ(version.error().err, "");
  }
}

TEST(Cli, UsageErrors) {
  struct Case {
    std::vector<std::string_view> args;
    std::string first_lines;
  };
  const Case cases[] = {
      {{"--tuii"},
       "error: unexpected argument '--tuii' found\n\n  tip: a similar argument exists: '--tui'\n"},
      {{"--energi"},
       "error: unexpected argument '--energi' found\n\n  tip: a similar argument exists: "
       "'--energy'\n"},
      {{"--print-ur"},
       "error: unexpected argument '--print-ur' found\n\n  tip: a similar argument exists: "
       "'--print-url'\n"},
      {{"--zzzzzzzz"}, "error: unexpected argument '--zzzzzzzz' found\n"},
      {{"extra"}, "error: unexpected argument 'extra' found\n"},
      {{"-x"}, "error: unexpected argument '-x' found\n"},
      {{"--", "--tui"}, "error: unexpected argument '--tui' found\n"},
      {{"--width", "4294967296"},
       "error: invalid value '4294967296' for '--width <WIDTH>': number too large to fit in "
       "target type\n"},
      {{"--height=-1"},
       "error: invalid value '-1' for '--height <HEIGHT>': invalid digit found in string\n"},
      {{"--width="},
       "error: invalid value '' for '--width <WIDTH>': cannot parse integer from empty string\n"},
      {{"--profile"},
       "error: a value is required for '--profile <PROFILE>' but none was supplied\n"},
      {{"--url", "--tui"}, "error: a value is required for '--url <URL>' but none was supplied\n"},
      {{"--tui", "--tui"}, "error: the argument '--tui' cannot be used multiple times\n"},
      {{"--url", "a", "--url", "b"},
       "error: the argument '--url <URL>' cannot be used multiple times\n"},
      {{"--tui=true"}, "error: unexpected value 'true' for '--tui' found; no more were expected\n"},
      {{"--profile", "\xFF"}, "error: invalid UTF-8 was detected in one or more arguments\n"},
  };
  for (const auto& c : cases) {
    auto r = parse(c.args);
    ASSERT_FALSE(r.has_value()) << c.first_lines;
    EXPECT_EQ(r.error().status, 2);
    EXPECT_EQ(r.error().out, "");
    EXPECT_EQ(r.error().err, c.first_lines + std::string(kUsageTail)) << c.first_lines;
  }
}

}  // namespace
}  // namespace omb_desktop::app
