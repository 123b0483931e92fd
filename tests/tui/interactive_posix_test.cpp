// The interactive browser in a real terminal emulator (tmux), against catalogues on
// loopback: sizes, keys, resizes, and the terminal as it was on every way out.
#include "tui/interactive.h"

#include "support/demo_site.h"
#include "support/locations.h"
#include "support/recording_server.h"
#include "support/temp_dir.h"
#include "tui/tmux_shell.h"

#include <gtest/gtest.h>

#include <csignal>
#include <filesystem>
#include <future>
#include <string>
#include <thread>
#include <vector>

#include <fmt/format.h>

namespace omb_desktop::tui {
namespace {

using omb_desktop::testing::DemoSite;
using omb_desktop::testing::read_file;
using omb_desktop::testing::RecordingServer;
using testing::Rows;
using testing::TmuxShell;

constexpr std::chrono::seconds kDeadline{30};

// The browser started from the session's shell as a user would, with the terminal's
// modes written down before and after, and its exit status.
class Browser {
 public:
  Browser(std::size_t columns, std::size_t rows, const std::string& url,
          std::vector<std::string> env = {})
      : session_(columns, rows, environment(std::move(env))) {
    const auto file = [this](const char* name) { return (session_.dir() / name).string(); };
    session_.type(
        fmt::format("stty -a > {}; sh -c 'echo $$ > {}; exec \"$0\" \"$@\"' {} --tui --interactive "
                    "--url {} --config {}; echo $? > {}; stty -a > {}",
                    file("before"), file("pid"), OMB_DESKTOP_EXE, url, file("desktop.json"),
                    file("status"), file("after")),
        true);
  }

  TmuxShell& session() { return session_; }

  // The browser's process.
  [[nodiscard]] pid_t pid() const {
    const auto path = session_.dir() / "pid";
    const auto deadline = std::chrono::steady_clock::now() + kDeadline;
    while (!std::filesystem::exists(path) || read_file(path).empty()) {
      if (std::chrono::steady_clock::now() > deadline) return -1;
      std::this_thread::sleep_for(std::chrono::milliseconds(20));
    }
    return static_cast<pid_t>(std::stol(read_file(path)));
  }

  // The exit status once the shell has written the modes after it; none if it never ends.
  [[nodiscard]] std::optional<int> wait_exit() const {
    const auto deadline = std::chrono::steady_clock::now() + kDeadline;
    const auto after = session_.dir() / "after";
    while (!std::filesystem::exists(after) || read_file(after).find("eol") == std::string::npos) {
      if (std::chrono::steady_clock::now() > deadline) return std::nullopt;
      std::this_thread::sleep_for(std::chrono::milliseconds(20));
    }
    return std::stoi(read_file(session_.dir() / "status"));
  }

  // The terminal's modes before the browser started and after it ended, without the
  // size (which a resize changes).
  [[nodiscard]] std::string modes(const char* when) const {
    const std::string text = read_file(session_.dir() / when);
    return text.substr(text.find('\n') + 1);
  }

 private:
  static std::vector<std::string> environment(std::vector<std::string> extra) {
    std::vector<std::string> env = {"PATH=/usr/bin:/bin", "LANG=C.UTF-8", "TERM=tmux-256color"};
    env.insert(env.end(), extra.begin(), extra.end());
    return env;
  }

  TmuxShell session_;
};

auto row_starts(std::ptrdiff_t row, std::string text) {
  return [row, text = std::move(text)](const Rows& rows) {
    const auto index = row < 0 ? static_cast<std::ptrdiff_t>(rows.size()) + row : row;
    return index >= 0 && index < static_cast<std::ptrdiff_t>(rows.size()) &&
           rows[static_cast<std::size_t>(index)].starts_with(text);
  };
}

auto status_is(std::string text) {
  return row_starts(-2, fmt::format(" {}", text));
}

auto shows(std::string text) {
  return [text = std::move(text)](const Rows& rows) {
    for (const auto& row : rows) {
      if (row.find(text) != std::string::npos) return true;
    }
    return false;
  };
}

// A home section with titles in Japanese and with combining marks.
void serve_wide_titles(RecordingServer& server) {
  server.reply("/api/v1/home", 200, R"({"rails": [{"title": "Rail", "cards": [
      {"kind": "film", "id": "1", "title": "\u6771\u4eac\u7269\u8a9e", "subtitle": "\u5c0f\u6d25\u5b89\u4e8c\u90ce",
       "page": "https://example.org/1", "in_app": {"plays": true}},
      {"kind": "film", "id": "2", "title": "Cafe\u0301 de\u0301ja\u0300 vu", "page": "https://example.org/2",
       "in_app": {"plays": true}},
      {"kind": "film", "id": "3", "title": "Plain", "page": "https://example.org/3", "in_app": {"plays": true}}]}]})");
}

TEST(InteractivePosix, FillsTheTerminalAtEverySizeInDisplayColumns) {
  RecordingServer server;
  serve_wide_titles(server);
  for (const auto& [columns, rows] :
       {std::pair<std::size_t, std::size_t>{80, 24}, {100, 30}, {120, 40}, {40, 12}}) {
    SCOPED_TRACE(fmt::format("{} x {}", columns, rows));
    Browser browser(columns, rows, server.url());
    auto screen = browser.session().wait_for(status_is("Loaded 3 items from /api/v1/home."));
    ASSERT_TRUE(screen);
    ASSERT_EQ(screen->size(), rows);
    EXPECT_TRUE(testing::rows_are_wide(*screen, columns)) << ::testing::PrintToString(*screen);
    EXPECT_TRUE((*screen)[0].starts_with(" OMBREVALE | profile: adult | /api/v1/ho"))
        << (*screen)[0];
    EXPECT_TRUE(
        (*screen)[3].starts_with(" > [Play] [film] \u6771\u4eac\u7269\u8a9e \u2014 \u5c0f\u6d25"))
        << (*screen)[3];
    EXPECT_TRUE((*screen)[4].starts_with("   [Play] [film] Cafe\u0301 de\u0301ja\u0300 vu"));
    EXPECT_TRUE((*screen)[rows - 1].starts_with(" [Tab] Section  [/] Search"));
    EXPECT_EQ(browser.session().show("#{alternate_on}"), "1");
    browser.session().keys({"q"});
    EXPECT_EQ(browser.wait_exit(), 0);
  }
  // Below 40 x 12: the screen that asks for more room, and "q" still leaves.
  Browser browser(30, 10, server.url());
  auto screen = browser.session().wait_for(row_starts(0, " Terminal too small"));
  ASSERT_TRUE(screen);
  EXPECT_EQ(screen->size(), 10u);
  EXPECT_TRUE(testing::rows_are_wide(*screen, 30));
  browser.session().keys({"j", "q"});
  EXPECT_EQ(browser.wait_exit(), 0);
  EXPECT_EQ(browser.modes("before"), browser.modes("after"));
}

TEST(InteractivePosix, KeysActAtOnce) {
  DemoSite site;
  Browser browser(100, 30, site.url());
  TmuxShell& tmux = browser.session();
  ASSERT_TRUE(tmux.wait_for(status_is("Loaded 23 items from /api/v1/home.")));

  // One key, no Enter: the selection moves; the next row is reversed in place.
  tmux.keys({"j"});
  ASSERT_TRUE(tmux.wait_for(row_starts(4, " > [Play] [film] The Paper Lantern")));
  tmux.keys({"End"});
  ASSERT_TRUE(tmux.wait_for(shows(" > ")));
  auto screen = tmux.wait_for([](const Rows& rows) { return rows[3 + 21].starts_with(" > "); });
  ASSERT_TRUE(screen);
  tmux.keys({"Home"});
  ASSERT_TRUE(tmux.wait_for(row_starts(3, " > [Play] [film] Night Harbour")));

  // A search typed in one go, as pasted: every character counts.
  tmux.keys({"/"});
  ASSERT_TRUE(tmux.wait_for(status_is("Search (/api/v1/search?q=): _")));
  tmux.type("harb");
  ASSERT_TRUE(tmux.wait_for(status_is("Search (/api/v1/search?q=): harb_")));
  tmux.keys({"Enter"});
  ASSERT_TRUE(tmux.wait_for(row_starts(0, " OMBREVALE | profile: adult | /api/v1/search ")));
  ASSERT_TRUE(tmux.wait_for(shows("Night Harbour")));

  // A lone Esc is the Esc key.
  tmux.keys({"/"});
  ASSERT_TRUE(tmux.wait_for(status_is("Search (/api/v1/search?q=): harb_")));
  tmux.keys({"Escape"});
  ASSERT_TRUE(tmux.wait_for(status_is("Search cancelled.")));

  // Tab to the films; the status said what was loading, and now says what came.
  tmux.keys({"Tab"});
  ASSERT_TRUE(tmux.wait_for(status_is("Loaded 23 items from /api/v1/home.")));
  tmux.keys({"C-c"});
  EXPECT_EQ(browser.wait_exit(), 0);
  EXPECT_EQ(browser.modes("before"), browser.modes("after"));
}

// While a request blocks, the status line says what is loading: the catalogue answers
// only once the screen has said so.
TEST(InteractivePosix, TheStatusSaysWhatIsLoadingWhileARequestBlocks) {
  RecordingServer server;
  serve_wide_titles(server);
  std::promise<void> seen;
  std::shared_future<void> answer = seen.get_future().share();
  server.on("/api/v1/titles", [answer](const httplib::Request&, httplib::Response& response) {
    answer.wait();
    response.set_content(R"({"titles": []})", "application/json");
  });
  Browser browser(80, 24, server.url());
  TmuxShell& tmux = browser.session();
  ASSERT_TRUE(tmux.wait_for(status_is("Loaded 3 items from /api/v1/home.")));
  tmux.keys({"Tab"});
  const bool loading = tmux.wait_for(status_is("Loading /api/v1/titles ...")).has_value();
  seen.set_value();
  ASSERT_TRUE(loading);
  ASSERT_TRUE(tmux.wait_for(status_is("Loaded 0 items from /api/v1/titles.")));
  tmux.keys({"q"});
  EXPECT_EQ(browser.wait_exit(), 0);
}

TEST(InteractivePosix, FollowsTheTerminalWhenItIsResized) {
  DemoSite site;
  Browser browser(80, 24, site.url());
  TmuxShell& tmux = browser.session();
  ASSERT_TRUE(tmux.wait_for(status_is("Loaded 23 items from /api/v1/home.")));

  tmux.resize(120, 40);
  auto screen = tmux.wait_for([](const Rows& rows) {
    return rows.size() == 40 && rows[39].starts_with(" [Tab] Section") &&
           testing::rows_are_wide(rows, 120);
  });
  ASSERT_TRUE(screen);
  EXPECT_TRUE((*screen)[1].find("Objects   Search ") != std::string::npos) << (*screen)[1];
  // The list shows as many rows as there is room for: all 23 items.
  EXPECT_TRUE((*screen)[25].starts_with("   [Play]")) << (*screen)[25];

  // Too small, then large enough again.
  tmux.resize(30, 10);
  ASSERT_TRUE(tmux.wait_for(row_starts(0, " Terminal too small")));
  tmux.resize(100, 30);
  ASSERT_TRUE(tmux.wait_for([](const Rows& rows) {
    return rows.size() == 30 && rows[0].starts_with(" OMBREVALE") &&
           testing::rows_are_wide(rows, 100);
  }));

  // The reader re-wraps at the new width and keeps its place in the text.
  tmux.keys({"Tab", "Tab", "Tab"});
  ASSERT_TRUE(tmux.wait_for(status_is("Loaded ")));
  ASSERT_TRUE(tmux.wait_for(row_starts(0, " OMBREVALE | profile: adult | /api/v1/books ")));
  tmux.keys({"Enter"});
  ASSERT_TRUE(tmux.wait_for(status_is("Book reader:")));
  tmux.keys(std::vector<std::string>(10, "j"));
  screen = tmux.wait_for(
      [](const Rows& rows) { return rows[1].find("(line 11/") != std::string::npos; });
  ASSERT_TRUE(screen);
  const std::string first_line = (*screen)[2];
  const std::string first_word = first_line.substr(1, first_line.find(' ', 1) - 1);
  tmux.resize(60, 40);
  screen = tmux.wait_for([&](const Rows& rows) {
    return testing::rows_are_wide(rows, 60) && rows[1].find("(line ") != std::string::npos;
  });
  ASSERT_TRUE(screen);
  EXPECT_NE((*screen)[2].find(first_word), std::string::npos)
      << first_line << " / " << (*screen)[2];

  tmux.keys({"q"});
  EXPECT_EQ(browser.wait_exit(), 0);
  EXPECT_EQ(browser.modes("before"), browser.modes("after"));
}

// However the browser ends, the terminal is as it was: the same modes, the main screen,
// the cursor shown.
TEST(InteractivePosix, EveryWayOutGivesTheTerminalBack) {
  DemoSite site;
  struct Way {
    std::string name;
    std::vector<std::string> keys;
    int signal;
    int status;
  };
  const Way ways[] = {
      {"q", {"q"}, 0, 0},
      {"Ctrl-C", {"C-c"}, 0, 0},
      {"SIGTERM", {}, SIGTERM, 128 + SIGTERM},
      {"SIGHUP", {}, SIGHUP, 128 + SIGHUP},
      {"SIGQUIT", {}, SIGQUIT, 128 + SIGQUIT},
      {"SIGSEGV", {}, SIGSEGV, 128 + SIGSEGV},
      {"SIGABRT", {}, SIGABRT, 128 + SIGABRT},
  };
  for (const auto& way : ways) {
    SCOPED_TRACE(way.name);
    Browser browser(80, 24, site.url());
    TmuxShell& tmux = browser.session();
    ASSERT_TRUE(tmux.wait_for(status_is("Loaded 23 items from /api/v1/home.")));
    EXPECT_EQ(tmux.show("#{alternate_on} #{cursor_flag}"), "1 0");
    if (way.signal != 0) {
      ASSERT_EQ(::kill(browser.pid(), way.signal), 0);
    } else {
      tmux.keys(way.keys);
    }
    EXPECT_EQ(browser.wait_exit(), way.status);
    EXPECT_EQ(browser.modes("before"), browser.modes("after"));
    EXPECT_EQ(tmux.show("#{alternate_on} #{cursor_flag}"), "0 1");
  }
}

TEST(InteractivePosix, CtrlZSuspendsWithTheTerminalGivenBackAndFgRedraws) {
  DemoSite site;
  Browser browser(80, 24, site.url());
  TmuxShell& tmux = browser.session();
  ASSERT_TRUE(tmux.wait_for(status_is("Loaded 23 items from /api/v1/home.")));
  tmux.keys({"j", "C-z"});
  ASSERT_TRUE(tmux.wait_for(shows("Stopped")));
  EXPECT_EQ(tmux.show("#{alternate_on} #{cursor_flag}"), "0 1");
  const auto during = (tmux.dir() / "during").string();
  tmux.type(fmt::format("stty -a > {}; fg", during), true);
  auto screen = tmux.wait_for(row_starts(4, " > [Play] [film] The Paper Lantern"));
  ASSERT_TRUE(screen);
  EXPECT_TRUE((*screen)[0].starts_with(" OMBREVALE"));
  EXPECT_EQ(tmux.show("#{alternate_on} #{cursor_flag}"), "1 0");
  tmux.keys({"q"});
  // The shell's list went on when the browser stopped (it wrote the status and the modes
  // then), so what counts is the terminal while stopped, and once the browser has left.
  const std::string during_modes = read_file(during);
  EXPECT_EQ(during_modes.substr(during_modes.find('\n') + 1), browser.modes("before"));
  ASSERT_TRUE(tmux.wait_for(
      [&](const Rows&) { return tmux.show("#{alternate_on} #{cursor_flag}") == "0 1"; }));
  const auto after = (tmux.dir() / "after_fg").string();
  tmux.type(fmt::format("stty -a > {}", after), true);
  ASSERT_TRUE(tmux.wait_for([&](const Rows&) {
    return std::filesystem::exists(after) && read_file(after).find("eol") != std::string::npos;
  }));
  const std::string after_modes = read_file(after);
  EXPECT_EQ(after_modes.substr(after_modes.find('\n') + 1), browser.modes("before"));
}

TEST(InteractivePosix, TheSelectionIsReversedUnlessNoColorIsSet) {
  DemoSite site;
  for (const bool no_color : {false, true}) {
    SCOPED_TRACE(no_color ? "NO_COLOR" : "colour");
    Browser browser(80, 24, site.url(),
                    no_color ? std::vector<std::string>{"NO_COLOR=1"} : std::vector<std::string>{});
    TmuxShell& tmux = browser.session();
    ASSERT_TRUE(tmux.wait_for(status_is("Loaded 23 items from /api/v1/home.")));
    const Rows styled = tmux.screen(/*attributes=*/true);
    EXPECT_TRUE(styled[0].starts_with("\x1b[7m")) << styled[0];
    EXPECT_EQ(styled[3].starts_with("\x1b[7m"), !no_color) << styled[3];
    EXPECT_FALSE(styled[4].starts_with("\x1b[7m")) << styled[4];
    tmux.keys({"q"});
    EXPECT_EQ(browser.wait_exit(), 0);
  }
}

}  // namespace
}  // namespace omb_desktop::tui
