#include "tui/tmux_session.h"

#include "support/process.h"

#include <filesystem>
#include <stdexcept>
#include <thread>

namespace omb_desktop::tui::testing {

namespace {

using omb_desktop::testing::run_process;

// How often the status file is looked for while waiting for the program to end.
constexpr auto kPoll = std::chrono::milliseconds(20);

// No user settings, no status line (the pane has every row of the window), and the pane
// kept after its program ends, with its last screen.
constexpr std::string_view kConfig =
    "set -g status off\n"
    "set -g remain-on-exit on\n"
    "set -g history-limit 2000\n";

}  // namespace

bool TmuxSession::available() {
  try {
    return run_process({"tmux", "-V"}).status == 0;
  } catch (const std::runtime_error&) {
    return false;  // not installed
  }
}

TmuxSession::TmuxSession(const std::vector<std::string>& argv, const std::vector<std::string>& env,
                         std::size_t columns, std::size_t rows)
    : server_(kConfig) {
  // A shell in front of the program notes how it ended: tmux's own note of a pane's exit
  // status can come later than the end of its terminal, or not at all.
  std::vector<std::string> args = {
      "new-session",        "-d",           "-s", "t", "-x", std::to_string(columns), "-y",
      std::to_string(rows), "/usr/bin/env", "-i"};
  args.insert(args.end(), env.begin(), env.end());
  args.insert(args.end(),
              {"/bin/sh", "-c", "\"$@\"; echo $? >\"$0\"", (server_.dir() / "status").string()});
  args.insert(args.end(), argv.begin(), argv.end());
  (void)server_.run(args);
}

TmuxSession::~TmuxSession() = default;

void TmuxSession::type_line(std::string_view text) {
  if (!text.empty()) (void)server_.run({"send-keys", "-t", "t", "-l", std::string(text)});
  (void)server_.run({"send-keys", "-t", "t", "Enter"});
}

Screen TmuxSession::screen() const {
  return server_.capture("t", false);
}

std::size_t TmuxSession::scrolled_off() const {
  return std::stoul(server_.run({"display-message", "-p", "-t", "t", "#{history_size}"}));
}

std::optional<Screen> TmuxSession::wait_for(const std::function<bool(const Screen&)>& accept,
                                            std::chrono::milliseconds timeout) const {
  return wait_for_screen([this] { return screen(); }, accept, timeout);
}

std::optional<int> TmuxSession::wait_exit(std::chrono::milliseconds timeout) const {
  // The shell in front of the program writes its status, line feed last, when it ends.
  const auto status = server_.dir() / "status";
  const auto deadline = std::chrono::steady_clock::now() + timeout;
  while (true) {
    if (std::filesystem::exists(status)) {
      const std::string text = omb_desktop::testing::read_file(status);
      if (text.ends_with('\n')) return std::stoi(text);
    }
    if (std::chrono::steady_clock::now() >= deadline) return std::nullopt;
    std::this_thread::sleep_for(kPoll);
  }
}

}  // namespace omb_desktop::tui::testing
