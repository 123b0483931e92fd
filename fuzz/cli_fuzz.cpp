// Fuzzes the command line: the input is split at NUL bytes into arguments. Every parse
// either ends the program with help or version (status 0, text for standard output) or a
// usage error (status 2, "error: ..." for standard error), or gives options that, written
// back as "--name=value" arguments, parse to the same options.
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "app/cli.h"
#include "fuzz_support.h"

namespace {

using omb_desktop::app::Cli;
using omb_desktop::fuzz::check;

std::vector<std::string> written_back(const Cli& cli) {
  std::vector<std::string> args;
  auto flag = [&](bool on, const char* name) {
    if (on) args.emplace_back(name);
  };
  flag(cli.tui, "--tui");
  flag(cli.tv, "--tv");
  if (cli.profile) args.push_back("--profile=" + *cli.profile);
  if (cli.url) args.push_back("--url=" + *cli.url);
  if (cli.width) args.push_back("--width=" + std::to_string(*cli.width));
  if (cli.height) args.push_back("--height=" + std::to_string(*cli.height));
  flag(cli.new_window, "--new-window");
  if (cli.config) args.push_back("--config=" + cli.config->native());
  flag(cli.print_url, "--print-url");
  flag(cli.energy, "--energy");
  return args;
}

bool same(const Cli& a, const Cli& b) {
  return a.tui == b.tui && a.tv == b.tv && a.profile == b.profile && a.url == b.url &&
         a.width == b.width && a.height == b.height && a.new_window == b.new_window &&
         a.config == b.config && a.print_url == b.print_url && a.energy == b.energy;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  omb_desktop::fuzz::Input input(std::string_view(reinterpret_cast<const char*>(data), size));
  std::vector<std::string_view> args;
  while (!input.rest().empty() && args.size() < 64) args.push_back(input.text('\0'));

  const auto cli = omb_desktop::app::parse_cli(args);
  if (!cli) {
    const auto& exit = cli.error();
    if (exit.status == 0) {
      check(!exit.out.empty() && exit.err.empty(), "help or version without its text", exit.out,
            exit.err);
    } else {
      check(exit.status == 2, "a usage error whose status is not 2", exit.err);
      check(exit.out.empty() && exit.err.starts_with("error: "),
            "a usage error not on standard error", exit.out, exit.err);
    }
    return 0;
  }
  const std::vector<std::string> again_text = written_back(*cli);
  const std::vector<std::string_view> again_args(again_text.begin(), again_text.end());
  const auto again = omb_desktop::app::parse_cli(again_args);
  if (!again) omb_desktop::fuzz::fail("the options written back do not parse", again.error().err);
  check(same(*cli, *again), "the options written back parse to other options");
  return 0;
}
