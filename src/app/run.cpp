#include "app/run.h"

#include "app/arguments.h"
#include "app/cli.h"
#include "app/front.h"
#include "config/desktop_config.h"
#include "config/overrides.h"
#include "config/paths.h"
#include "core/error.h"
#include "core/standard_streams.h"
#include "energy/report.h"
#include "tui/run_tui.h"
#include "window/launch.h"

#include <new>
#include <string>
#include <vector>

namespace omb_desktop::app {

namespace {

int fail(const core::Error& error) {
  // Nothing is left to tell the user when the report itself cannot be written.
  (void)deliver(Channel::Error, core::format_report(error));
  return 1;
}

// What a job prints on standard output is its result: failing to deliver it fails the job.
int print(std::string_view text) {
  if (auto written = deliver(Channel::Output, text); !written) {
    const std::string reason = core::os_message(written.error());
    return fail(core::Error{"failed to write to standard output: " + reason, {reason}});
  }
  return 0;
}

int run_job(int argc, char** argv) {
  const std::vector<std::string> arguments = program_arguments(argc, argv);
  const std::vector<std::string_view> args(arguments.begin(), arguments.end());

  auto cli = parse_cli(args);
  if (!cli) {
    // Help and version are what was asked for; usage errors go to standard error.
    if (!cli.error().out.empty()) {
      if (const int status = print(cli.error().out); status != 0) return status;
    }
    if (!cli.error().err.empty()) (void)deliver(Channel::Error, cli.error().err);
    return cli.error().status;
  }

  if (cli->energy) return print(energy::report_text());

  const std::filesystem::path config_path =
      cli->config ? *cli->config : config::default_config_path();
  auto settings = config::DesktopConfig::load_from(config_path);
  if (!settings) return fail(core::to_error(settings.error()));
  // --url and --profile hold for every job; --tv is stored by the terminal browser here,
  // while the window job folds --tv, --width and --height itself when it launches, and
  // --print-url passes --tv along with the request only.
  config::apply_overrides(*settings, config::SettingsOverrides{
                                         .base_url = cli->url,
                                         .profile = cli->profile,
                                         .tv = cli->tui && !cli->print_url && cli->tv,
                                     });

  if (cli->print_url) {
    auto address = settings->launch_url(cli->tv, std::nullopt);
    if (!address) return fail(core::to_error(address.error()));
    return print(*address + "\n");
  }

  if (cli->tui) {
    if (auto saved = settings->save_to(config_path); !saved) {
      return fail(core::to_error(saved.error()));
    }
    prepare_terminal();
    const bool interactive = cli->interactive || settings->tui_interactive;
    if (auto browsed = tui::run_tui(*settings, config_path, interactive); !browsed) {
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

}  // namespace

int run(int argc, char** argv) {
  core::prepare_standard_streams();
  try {
    return run_job(argc, argv);
  } catch (const std::bad_alloc&) {
    // Reported without building any text where it can be, as memory has run out (a
    // message box needs a little).
    try {
      (void)deliver(Channel::Error, "Error: out of memory\n");
    } catch (const std::bad_alloc&) {
    }
    return 1;
  }
}

}  // namespace omb_desktop::app
