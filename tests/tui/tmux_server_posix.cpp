/*
 * Runs tmux commands as child processes against a private server, with a socket and config file in
 * a temporary folder, and turns pane captures into rows. wait_for_screen polls any screen source
 * until a predicate accepts it or time runs out.
 */
#include "tui/tmux_server.h"

#include "support/process.h"

#include <fmt/format.h>

#include <stdexcept>
#include <thread>

namespace omb_desktop::tui::testing {

namespace {

// How often the screen is looked at while waiting for it.
constexpr std::chrono::milliseconds kLookAgain{20};

}  // namespace

// dir_ is declared before socket_ and config_, so it exists when their paths are built from it.
TmuxServer::TmuxServer(std::string_view config)
    : socket_((dir_ / "tmux.sock").string()), config_((dir_ / "tmux.conf").string()) {
  omb_desktop::testing::write_file(config_, config);
}

TmuxServer::~TmuxServer() {
  try {
    (void)run({"kill-server"});
  } catch (const std::exception&) {
    // The server has gone already.
  }
}

std::string TmuxServer::run(const std::vector<std::string>& args) const {
  // -u forces UTF-8, -S picks this server's own socket, -f reads only the test's config.
  std::vector<std::string> argv = {"tmux", "-u", "-S", socket_, "-f", config_};
  argv.insert(argv.end(), args.begin(), args.end());
  omb_desktop::testing::ProcessOptions options;
  // TMUX is removed so tmux does not take itself to be running inside another session.
  options.env = {{"TMUX", std::nullopt}, {"LANG", "C.UTF-8"}, {"LC_ALL", "C.UTF-8"}};
  const auto result = omb_desktop::testing::run_process(argv, options);
  if (result.status != 0)
    throw std::runtime_error(fmt::format("tmux {} failed: {}", fmt::join(args, " "), result.err));
  return result.out;
}

Rows TmuxServer::capture(const std::string& target, bool trailing_blanks, bool attributes) const {
  std::vector<std::string> args = {"capture-pane", "-p", "-t", target};
  // -N keeps trailing blanks so that every row is as wide as the pane; -e adds attribute escapes.
  if (trailing_blanks) args.emplace_back("-N");
  if (attributes) args.emplace_back("-e");
  const std::string text = run(args);
  Rows rows;
  std::size_t start = 0;
  // Splits on line feeds; a final line feed adds no empty row, so "a\nb\n" gives two rows.
  while (start < text.size()) {
    const std::size_t end = std::min(text.find('\n', start), text.size());
    rows.push_back(text.substr(start, end - start));
    start = end + 1;
  }
  return rows;
}

std::optional<Rows> wait_for_screen(const std::function<Rows()>& screen,
                                    const std::function<bool(const Rows&)>& accept,
                                    std::chrono::milliseconds timeout) {
  const auto deadline = std::chrono::steady_clock::now() + timeout;
  while (true) {
    Rows now = screen();
    // The screen is looked at before the deadline is checked, so there is at least one look even
    // with a zero timeout.
    if (accept(now)) return now;
    if (std::chrono::steady_clock::now() >= deadline) return std::nullopt;
    std::this_thread::sleep_for(kLookAgain);
  }
}

}  // namespace omb_desktop::tui::testing
