#include "app/run.h"

#include "app/cli.h"
#include "config/desktop_config.h"
#include "config/paths.h"
#include "core/error.h"
#include "core/utf8.h"
#include "energy/report.h"
#include "tui/run_tui.h"
#include "window/launch.h"

#include <cstdio>
#include <string>
#include <vector>

namespace omb_desktop::app {

namespace {

void write(std::FILE* stream, std::string_view text) {
  std::fwrite(text.data(), 1, text.size(), stream);
  std::fflush(stream);
}

int fail(const core::Error& error) {
  write(stderr, core::format_report(error));
  return 1;
}

// Folds --url and --profile into the loaded settings.
void apply_overrides(const Cli& cli, config::DesktopConfig& settings) {
  if (cli.url) settings.base_url = *cli.url;
  if (cli.profile) {
    const std::string_view trimmed = core::trim(*cli.profile);
    if (trimmed.empty()) {
      settings.profile.reset();
    } else {
      settings.profile = std::string(trimmed);
    }
  }
}

}  // namespace

int run(int argc, char** argv) {
  std::vector<std::string_view> args;
  args.reserve(argc > 1 ? static_cast<std::size_t>(argc - 1) : 0);
  for (int i = 1; i < argc; ++i) args.emplace_back(argv[i]);

  auto cli = parse_cli(args);
  if (!cli) {
    write(stdout, cli.error().out);
    write(stderr, cli.error().err);
    return cli.error().status;
  }

  if (cli->energy) {
    energy::print_report();
    return 0;
  }

  const std::filesystem::path config_path = cli->config ? *cli->config : config::default_config_path();
  auto settings = config::DesktopConfig::load_from(config_path);
  if (!settings) return fail(core::to_error(settings.error()));
  apply_overrides(*cli, *settings);

  if (cli->print_url) {
    auto address = settings->launch_url(cli->tv, std::nullopt);
    if (!address) return fail(core::to_error(address.error()));
    write(stdout, *address + "\n");
    return 0;
  }

  if (cli->tui) {
    if (cli->tv) settings->tv_mode = true;
    if (auto saved = settings->save_to(config_path); !saved) {
      return fail(core::to_error(saved.error()));
    }
    if (auto browsed = tui::run_tui(*settings, config_path); !browsed) {
      return fail(core::to_error(browsed.error()));
    }
    return 0;
  }

  const window::LaunchOptions options{.config_path = config_path,
                                      .start_path = std::nullopt,
                                      .width = cli->width,
                                      .height = cli->height,
                                      .tv = cli->tv,
                                      .new_window = cli->new_window};
  if (auto launched = window::launch(*settings, options); !launched) {
    return fail(core::to_error(launched.error()));
  }
  return 0;
}

}  // namespace omb_desktop::app
