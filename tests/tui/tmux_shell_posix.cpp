#include "tui/tmux_shell.h"

#include "support/process.h"
#include "tui/display_width.h"

#include <stdexcept>
#include <thread>

#include <fmt/format.h>

namespace omb_desktop::tui::testing {

namespace {

// How often the screen is looked at while waiting for it.
constexpr std::chrono::milliseconds kLookAgain{50};

}  // namespace

TmuxShell::TmuxShell(std::size_t columns, std::size_t rows, const std::vector<std::string>& env)
    : socket_((dir_ / "tmux.sock").string()) {
  std::vector<std::string> args = {
      "-f", "/dev/null",          "new-session", "-d", "-x", std::to_string(columns),
      "-y", std::to_string(rows), "env",         "-i"};
  args.insert(args.end(), env.begin(), env.end());
  for (const char* word : {"bash", "--norc", "--noprofile", "-i"}) args.emplace_back(word);
  (void)tmux(args);
  // The window keeps the size asked for, whatever clients attach.
  (void)tmux({"set-option", "-g", "window-size", "manual"});
  // A prompt that is easy to tell apart from the program's screen.
  type("PS1='$ '; clear", true);
  if (!wait_for(
          [](const Rows& screen) { return !screen.empty() && screen.front().starts_with("$ "); })) {
    throw std::runtime_error("the shell in tmux did not start");
  }
}

TmuxShell::~TmuxShell() {
  try {
    (void)tmux({"kill-server"});
  } catch (...) {
  }
}

std::string TmuxShell::tmux(const std::vector<std::string>& args) const {
  std::vector<std::string> argv = {"/usr/bin/tmux", "-u", "-S", socket_};
  argv.insert(argv.end(), args.begin(), args.end());
  omb_desktop::testing::ProcessOptions options;
  options.env = {{"TMUX", std::nullopt}, {"LANG", "C.UTF-8"}, {"LC_ALL", "C.UTF-8"}};
  const auto result = omb_desktop::testing::run_process(argv, options);
  if (result.status != 0)
    throw std::runtime_error(fmt::format("tmux {} failed: {}", fmt::join(args, " "), result.err));
  return result.out;
}

void TmuxShell::keys(const std::vector<std::string>& names) {
  for (const auto& name : names) (void)tmux({"send-keys", "-t", "0", name});
}

void TmuxShell::type(const std::string& text, bool enter) {
  (void)tmux({"send-keys", "-t", "0", "-l", text});
  if (enter) (void)tmux({"send-keys", "-t", "0", "Enter"});
}

void TmuxShell::resize(std::size_t columns, std::size_t rows) {
  (void)tmux(
      {"resize-window", "-t", "0", "-x", std::to_string(columns), "-y", std::to_string(rows)});
}

std::string TmuxShell::show(const std::string& format) const {
  std::string out = tmux({"display-message", "-p", "-t", "0", format});
  while (!out.empty() && out.back() == '\n') out.pop_back();
  return out;
}

Rows TmuxShell::screen(bool attributes) const {
  const std::string text = attributes ? tmux({"capture-pane", "-p", "-e", "-N", "-t", "0"})
                                      : tmux({"capture-pane", "-p", "-N", "-t", "0"});
  Rows rows;
  std::size_t start = 0;
  while (start < text.size()) {
    const std::size_t end = text.find('\n', start);
    rows.push_back(text.substr(start, end == std::string::npos ? std::string::npos : end - start));
    if (end == std::string::npos) break;
    start = end + 1;
  }
  return rows;
}

std::optional<Rows> TmuxShell::wait_for(const std::function<bool(const Rows&)>& accept,
                                        std::chrono::milliseconds timeout) const {
  const auto deadline = std::chrono::steady_clock::now() + timeout;
  while (true) {
    Rows rows = screen();
    if (accept(rows)) return rows;
    if (std::chrono::steady_clock::now() >= deadline) return std::nullopt;
    std::this_thread::sleep_for(kLookAgain);
  }
}

bool rows_are_wide(const Rows& rows, std::size_t columns) {
  for (const auto& row : rows) {
    if (display_width(row) != columns) return false;
  }
  return true;
}

}  // namespace omb_desktop::tui::testing
