#include "tui/tmux_shell.h"

#include "tui/display_width.h"

#include <stdexcept>

namespace omb_desktop::tui::testing {

TmuxShell::TmuxShell(std::size_t columns, std::size_t rows, const std::vector<std::string>& env)
    : server_("") {
  std::vector<std::string> args = {"new-session",        "-d",  "-x", std::to_string(columns), "-y",
                                   std::to_string(rows), "env", "-i"};
  args.insert(args.end(), env.begin(), env.end());
  for (const char* word : {"bash", "--norc", "--noprofile", "-i"}) args.emplace_back(word);
  (void)server_.run(args);
  // The window keeps the size asked for, whatever clients attach.
  (void)server_.run({"set-option", "-g", "window-size", "manual"});
  // A prompt that is easy to tell apart from the program's screen.
  type("PS1='$ '; clear", true);
  if (!wait_for(
          [](const Rows& screen) { return !screen.empty() && screen.front().starts_with("$ "); })) {
    throw std::runtime_error("the shell in tmux did not start");
  }
}

TmuxShell::~TmuxShell() = default;

void TmuxShell::keys(const std::vector<std::string>& names) {
  for (const auto& name : names) (void)server_.run({"send-keys", "-t", "0", name});
}

void TmuxShell::type(const std::string& text, bool enter) {
  (void)server_.run({"send-keys", "-t", "0", "-l", text});
  if (enter) (void)server_.run({"send-keys", "-t", "0", "Enter"});
}

void TmuxShell::resize(std::size_t columns, std::size_t rows) {
  (void)server_.run(
      {"resize-window", "-t", "0", "-x", std::to_string(columns), "-y", std::to_string(rows)});
}

std::string TmuxShell::show(const std::string& format) const {
  std::string out = server_.run({"display-message", "-p", "-t", "0", format});
  while (!out.empty() && out.back() == '\n') out.pop_back();
  return out;
}

Rows TmuxShell::screen(bool attributes) const {
  return server_.capture("0", true, attributes);
}

std::optional<Rows> TmuxShell::wait_for(const std::function<bool(const Rows&)>& accept,
                                        std::chrono::milliseconds timeout) const {
  return wait_for_screen([this] { return screen(); }, accept, timeout);
}

bool rows_are_wide(const Rows& rows, std::size_t columns) {
  for (const auto& row : rows) {
    if (display_width(row) != columns) return false;
  }
  return true;
}

}  // namespace omb_desktop::tui::testing
