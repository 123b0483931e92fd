// The real omb-desktop --tui on a pseudo-terminal, against catalogues on loopback.
#include "tui/run_tui.h"

#include "config/desktop_config.h"
#include "core/utf8.h"
#include "support/demo_site.h"
#include "support/fake_programs.h"
#include "support/locations.h"
#include "support/process.h"
#include "support/recording_server.h"
#include "support/temp_dir.h"
#include "tui/pty_session.h"
#include "tui/tmux_session.h"

#include <gtest/gtest.h>

#include <csignal>
#include <filesystem>
#include <string>
#include <string_view>
#include <vector>

namespace omb_desktop::tui {
namespace {

using omb_desktop::testing::DemoSite;
using omb_desktop::testing::FakePrograms;
using omb_desktop::testing::read_file;
using omb_desktop::testing::RecordingServer;
using omb_desktop::testing::TempDir;
using omb_desktop::testing::write_file;
using testing::Lines;
using testing::PtySession;
using testing::TmuxSession;

constexpr std::size_t kRows = 30;

// The environment of the browser: a private PATH holding only the fake programs.
std::vector<std::string> browser_env(const FakePrograms& fakes, const TempDir& home) {
  return {"PATH=" + fakes.bin().string(), "HOME=" + home.path().string(), "LANG=C.UTF-8",
          "TERM=xterm"};
}

std::vector<std::string> browser_args(const std::string& url, const std::filesystem::path& config) {
  return {OMB_DESKTOP_EXE, "--tui", "--url", url, "--config", config.string()};
}

auto status_is(std::string text) {
  return [text = std::move(text)](const Lines& frame) {
    return frame.size() == kRows && frame[kRows - 2].starts_with(" " + text);
  };
}

auto row_is(std::size_t row, std::string text) {
  return [row, text = std::move(text)](const Lines& frame) {
    return frame.size() == kRows && frame[row].starts_with(text);
  };
}

auto has_row(std::string text) {
  return [text = std::move(text)](const Lines& frame) {
    if (frame.size() != kRows) return false;
    for (const auto& line : frame) {
      if (line.find(text) != std::string::npos) return true;
    }
    return false;
  };
}

// What reached the terminal once the program's own three escape sequences are taken
// out: no other control character may be left, except the line ends.
void expect_only_own_escape_sequences(std::string bytes) {
  for (std::string_view own : {"\x1b[H", "\x1b[7m", "\x1b[0m"}) {
    for (auto at = bytes.find(own); at != std::string::npos; at = bytes.find(own))
      bytes.erase(at, own.size());
  }
  ASSERT_TRUE(core::is_valid_utf8(bytes));
  std::size_t pos = 0;
  while (pos < bytes.size()) {
    const char32_t cp = core::next_code_point(bytes, pos);
    if (cp == '\n' || cp == '\r') continue;
    ASSERT_FALSE(cp < 0x20 || (cp >= 0x7F && cp <= 0x9F))
        << "U+" << std::hex << static_cast<unsigned>(cp);
  }
}

TEST(RunTui, HostileCatalogueTextNeverReachesTheTerminalAsControls) {
  RecordingServer server;
  server.reply("/api/v1/home", 200,
               R"({"rails": [{"title": "Rail \u001b[2J", "cards": [{"kind": "film", "id": "1",
                   "title": "T\u001b]52;c;cm0gLXJmIH4=\u0007itle", "subtitle": "\u009d8;;http://x\u009c",
                   "page": "https://example.org/\u001b[31m", "in_app": {"plays": true, "text": "\u0007bell"}}]}]})");
  server.reply("/api/v1/titles", 500, "oops \x1b]0;owned\x07 \x1b[?1049h");
  server.reply("/api/v1/channels", 200, "{}");
  server.reply("/api/v1/books", 200,
               R"({"books": [{"id": 84, "title": "Book \u001b]0;pwned\u0007", "author": "A",
                   "url": "https://example.org/b", "text_url": ")" +
                   server.url() + R"(/book.txt",
                   "in_app": {"plays": true}}]})");
  server.reply("/book.txt", 200,
               "Chapter 1\n\x1b]52;c;aGk=\x07 clip\n\x1b[2J\x1b[H wipe \xc2\x9d"
               "8;;x osc\n\x07 bell\n",
               "text/plain");
  FakePrograms fakes;
  TempDir home;
  PtySession tui(browser_args(server.url(), home / "desktop.json"), browser_env(fakes, home),
                 /*echo=*/false);

  auto frame = tui.next_frame(status_is("Loaded 1 items from /api/v1/home."));
  ASSERT_TRUE(frame);
  EXPECT_TRUE((*frame)[3].starts_with(
      " > [Play] [film] T\uFFFD]52;c;cm0gLXJmIH4=\uFFFDitle \u2014 \uFFFD8;;http://x\uFFFD"))
      << (*frame)[3];
  EXPECT_TRUE((*frame)[26].starts_with(" Rail \uFFFD[2J | T\uFFFD]52;"));

  tui.type("\t\n");
  ASSERT_TRUE(tui.next_frame(status_is("Error loading /api/v1/titles: server returned HTTP 500")));
  tui.type("\t\n");
  ASSERT_TRUE(tui.next_frame(status_is("Loaded 0 items from /api/v1/channels.")));
  tui.type("\t\n");
  ASSERT_TRUE(tui.next_frame(status_is("Loaded 1 items from /api/v1/books.")));
  tui.type("\n");
  frame = tui.next_frame(status_is("Book reader:"));
  ASSERT_TRUE(frame);
  EXPECT_TRUE((*frame)[1].starts_with(" Reader: Book \uFFFD]0;pwned\uFFFD (line 1/4) "))
      << (*frame)[1];
  EXPECT_TRUE((*frame)[3].starts_with(" \uFFFD]52;c;aGk=\uFFFD clip"));
  EXPECT_TRUE((*frame)[4].starts_with(" \uFFFD[2J\uFFFD[H wipe \uFFFD8;;x osc"));
  tui.type("q\n");
  EXPECT_EQ(tui.wait_exit(), 0);
  expect_only_own_escape_sequences(tui.output());
}

// A stream passes the same-origin test as the URL parser reads it, where "\\" is a "/";
// a player reading the raw text could take "127.0.0.1:P\\" for a login and evil.example
// for the host. The player gets the address as it was tested.
TEST(RunTui, ThePlayerGetsTheStreamAsItWasTested) {
  RecordingServer server;
  server.reply("/api/v1/home", 200, "{}");
  server.reply("/api/v1/titles", 200, "{}");
  server.reply(
      "/api/v1/channels", 200,
      R"({"channels": [{"kind": "tv", "id": "c1", "name": "One", "page": "https://example.org/c1",
                   "stream_url": ")" +
          server.url() + R"(\\@evil.example/x.m3u8", "in_app": {"plays": true}}]})");
  FakePrograms fakes;
  fakes.add_recorder("mpv");
  TempDir home;
  PtySession tui(browser_args(server.url(), home / "desktop.json"), browser_env(fakes, home),
                 /*echo=*/false);
  ASSERT_TRUE(tui.next_frame(status_is("Loaded 0 items from /api/v1/home.")));
  tui.type("\t\n");
  ASSERT_TRUE(tui.next_frame(status_is("Loaded 0 items from /api/v1/titles.")));
  tui.type("\t\n");
  ASSERT_TRUE(tui.next_frame(status_is("Loaded 1 items from /api/v1/channels.")));
  tui.type("\n");
  const std::string tested = server.url() + "/@evil.example/x.m3u8";
  ASSERT_TRUE(tui.next_frame(status_is("Launched local player for " + tested)));
  const auto played = fakes.wait_for_runs("mpv", 1, std::chrono::seconds(10));
  ASSERT_EQ(played.size(), 1u);
  EXPECT_EQ(played[0].args,
            (std::vector<std::string>{"--really-quiet", "--force-window=yes", tested}));
  tui.type("q\n");
  EXPECT_EQ(tui.wait_exit(), 0);
}

// A loopback server in front of the demo site that passes every request on unchanged
// (the Host header included, so the demo's absolute addresses lead back here) and
// records what the browser sent.
void forward_to(RecordingServer& proxy, const DemoSite& site) {
  const std::string port = site.url().substr(site.url().rfind(':') + 1);
  proxy.on(".*", [port](const httplib::Request& request, httplib::Response& response) {
    httplib::Client demo("127.0.0.1", std::stoi(port));
    httplib::Headers headers;
    for (const char* name : {"Host", "Cookie", "User-Agent"}) {
      if (request.has_header(name)) headers.emplace(name, request.get_header_value(name));
    }
    auto answer = demo.Get(request.target, headers);
    if (!answer) {
      response.status = 502;
      return;
    }
    response.status = answer->status;
    response.set_content(answer->body, answer->get_header_value("Content-Type").c_str());
  });
}

// The request of the browser to `target` (path and query as sent), if it made one.
std::optional<omb_desktop::testing::RecordedRequest> request_to(const RecordingServer& server,
                                                                std::string_view target) {
  for (const auto& request : server.requests()) {
    if (request.target() == target) return request;
  }
  return std::nullopt;
}

TEST(RunTui, BrowsesTheDemoCatalogue) {
  DemoSite site;
  RecordingServer proxy;
  forward_to(proxy, site);
  FakePrograms fakes;
  fakes.add_recorder("mpv");
  fakes.add_recorder("xdg-open");
  TempDir home;
  const auto settings = home / "desktop.json";
  PtySession tui(browser_args(proxy.url(), settings), browser_env(fakes, home));

  // The home section, drawn whole.
  auto frame = tui.next_frame(status_is("Loaded "));
  ASSERT_TRUE(frame);
  EXPECT_EQ((*frame)[0], " OMBREVALE | profile: adult | /api/v1/home " + std::string(57, ' '));
  EXPECT_TRUE((*frame)[1].starts_with(" [Home]  Films   Channels   Books "));
  EXPECT_EQ((*frame)[2], std::string(100, '-'));
  EXPECT_TRUE((*frame)[3].starts_with(" > [Play] [film] Night Harbour \u2014 ")) << (*frame)[3];
  EXPECT_TRUE((*frame)[28].find("items from /api/v1/home.") != std::string::npos) << (*frame)[28];
  EXPECT_TRUE((*frame)[29].starts_with(
      " [Tab] Section  [/] Search  [Enter] Open  [p] Profile  [q] Quit | "));
  for (const auto& line : *frame) EXPECT_EQ(core::count_code_points(line), 100u) << line;

  // Tab, then the Enter key that delivers it: the films.
  tui.type("\t\n");
  frame = tui.next_frame(status_is("Loaded 6 items from /api/v1/titles."));
  ASSERT_TRUE(frame);
  EXPECT_TRUE((*frame)[1].starts_with("  Home  [Films]  Channels "));

  // A search, typed one character per line.
  tui.type("/\n");
  ASSERT_TRUE(tui.next_frame(status_is("Search (/api/v1/search?q=): _")));
  for (const char* letter : {"h\n", "a\n", "r\n", "b\n"}) tui.type(letter);
  ASSERT_TRUE(tui.next_frame(status_is("Search (/api/v1/search?q=): harb_")));
  tui.type("\n");
  frame = tui.next_frame(status_is("Loaded "));
  ASSERT_TRUE(frame);
  EXPECT_TRUE((*frame)[0].starts_with(" OMBREVALE | profile: adult | /api/v1/search "));
  EXPECT_TRUE(has_row("Night Harbour")(*frame));
  EXPECT_TRUE(request_to(proxy, "/api/v1/search?q=harb"));

  // The profile chooser: the third profile is Kids.
  tui.type("p\n");
  frame = tui.next_frame(status_is("Choose profile (Enter selects, Esc cancels)."));
  ASSERT_TRUE(frame);
  EXPECT_TRUE((*frame)[3].starts_with(" Select Active Profile (?profile=):"));
  EXPECT_TRUE((*frame)[4].starts_with(" > adult (default, no ?profile=)"));
  EXPECT_TRUE((*frame)[7].starts_with("   Kids (kids) [Children]"));
  for (int i = 0; i < 3; ++i) tui.type("j\n");
  ASSERT_TRUE(tui.next_frame(row_is(7, " > Kids (kids) [Children]")));
  tui.type("\n");
  frame = tui.next_frame(status_is("Active profile: kids"));
  ASSERT_TRUE(frame);
  EXPECT_TRUE((*frame)[0].starts_with(" OMBREVALE | profile: kids | /api/v1/search "));
  // Remembered for the next start, and sent both ways with every request.
  auto saved = config::DesktopConfig::load_from(settings);
  ASSERT_TRUE(saved);
  EXPECT_EQ(saved->profile, "kids");
  EXPECT_EQ(saved->base_url, proxy.url());
  auto reloaded = request_to(proxy, "/api/v1/search?q=harb&profile=kids");
  ASSERT_TRUE(reloaded);
  EXPECT_EQ(reloaded->header("cookie"), "omb_profile=kids");

  // A film for children, played through its detail lookup in the (fake) mpv.
  tui.type("\t\n");
  ASSERT_TRUE(tui.next_frame(status_is("Loaded ")));
  tui.type("\t\n");
  frame = tui.next_frame(status_is("Loaded 3 items from /api/v1/titles."));
  ASSERT_TRUE(frame);
  EXPECT_TRUE((*frame)[3].starts_with(" > [Play] [film] The Paper Lantern")) << (*frame)[3];
  tui.type("\n");
  const std::string stream = proxy.url() + "/media/film-paper-lantern.m3u8";
  ASSERT_TRUE(tui.next_frame(status_is("Launched local player for " + stream)));
  EXPECT_TRUE(request_to(proxy, "/api/v1/titles/paper-lantern?profile=kids"));
  const auto played = fakes.wait_for_runs("mpv", 1, std::chrono::seconds(10));
  ASSERT_EQ(played.size(), 1u);
  EXPECT_EQ(played[0].args,
            (std::vector<std::string>{"--really-quiet", "--force-window=yes", stream}));

  // A book, read in the terminal and scrolled.
  tui.type("\t\n");
  ASSERT_TRUE(tui.next_frame(status_is("Loaded ")));
  tui.type("\t\n");
  frame = tui.next_frame(status_is("Loaded "));
  ASSERT_TRUE(frame);
  EXPECT_TRUE((*frame)[0].starts_with(" OMBREVALE | profile: kids | /api/v1/books "));
  EXPECT_TRUE((*frame)[3].starts_with(" > [Play] [book] The Lamplighter of Wren Street"))
      << (*frame)[3];
  tui.type("\n");
  frame =
      tui.next_frame(status_is("Book reader: Up/Down or PgUp/PgDn scroll, Esc/b back, q quit."));
  ASSERT_TRUE(frame);
  EXPECT_TRUE((*frame)[1].starts_with(" Reader: The Lamplighter of Wren Street (line 1/"))
      << (*frame)[1];
  EXPECT_TRUE((*frame)[2].starts_with(" THE LAMPLIGHTER OF WREN STREET "));
  EXPECT_TRUE((*frame)[29].starts_with(" [Esc/b] Back  [Up/Down/PgDn] Scroll  [q] Quit | "));
  auto text = request_to(proxy, "/texts/lamplighter.txt");
  ASSERT_TRUE(text);
  EXPECT_EQ(text->header("cookie"), "omb_profile=kids");
  tui.type(" \n");
  ASSERT_TRUE(tui.next_frame(row_is(1, " Reader: The Lamplighter of Wren Street (line 25/")));
  tui.type("k\n");
  ASSERT_TRUE(tui.next_frame(row_is(1, " Reader: The Lamplighter of Wren Street (line 24/")));
  tui.type("b\n");
  frame = tui.next_frame(status_is("Returned to catalogue."));
  ASSERT_TRUE(frame);
  EXPECT_TRUE((*frame)[3].starts_with(" > [Play] [book] The Lamplighter of Wren Street"));

  // "o": the book's page in the (fake) default browser.
  tui.type("o\n");
  ASSERT_TRUE(tui.next_frame(status_is("Opening site page: " + proxy.url() + "/page/")));
  const auto opened = fakes.wait_for_runs("xdg-open", 1, std::chrono::seconds(10));
  ASSERT_EQ(opened.size(), 1u);
  ASSERT_EQ(opened[0].args.size(), 1u);
  EXPECT_TRUE(opened[0].args[0].starts_with(proxy.url() + "/page/")) << opened[0].args[0];

  tui.type("q\n");
  EXPECT_EQ(tui.wait_exit(), 0);
  saved = config::DesktopConfig::load_from(settings);
  ASSERT_TRUE(saved);
  EXPECT_EQ(saved->profile, "kids");
}

// The whole session, section after section, goes over the one connection the browser
// opens first: the demo site logs each connection it is asked on.
TEST(RunTui, OneConnectionForTheWholeSessionWithTheDemoSite) {
  TempDir dir;
  const auto log = dir / "demo-site.log";
  const auto demo = dir / "omb-demo-site";
  write_file(demo, "#!/bin/sh\nexec '" + std::string(OMB_DEMO_SITE_EXE) + "' \"$@\" 2>'" +
                       log.string() + "'\n");
  std::filesystem::permissions(demo, std::filesystem::perms::owner_all);
  DemoSite site({}, demo.string());
  FakePrograms fakes;
  PtySession tui(browser_args(site.url(), dir / "desktop.json"), browser_env(fakes, dir));

  const auto loaded = [](std::string endpoint) {
    return [endpoint = std::move(endpoint)](const Lines& frame) {
      return frame.size() == kRows && frame[kRows - 2].starts_with(" Loaded ") &&
             frame[kRows - 2].find(" items from " + endpoint + ".") != std::string::npos;
    };
  };
  ASSERT_TRUE(tui.next_frame(loaded("/api/v1/home")));
  for (const char* endpoint :
       {"/api/v1/titles", "/api/v1/channels", "/api/v1/books", "/api/v1/audiobooks",
        "/api/v1/radio-drama", "/api/v1/music", "/api/v1/art"}) {
    tui.type("\t\n");
    ASSERT_TRUE(tui.next_frame(loaded(endpoint))) << endpoint;
  }
  tui.type("q\n");
  EXPECT_EQ(tui.wait_exit(), 0);
  EXPECT_EQ(site.stop(SIGTERM).status, 0);

  std::size_t connections = 0, requests = 0;
  const std::string text = read_file(log);
  for (std::size_t start = 0, end = 0; start < text.size(); start = end + 1) {
    end = std::min(text.find('\n', start), text.size());
    const std::string_view line(text.data() + start, end - start);
    connections += line.starts_with("connection ") ? 1 : 0;
    requests += line.starts_with("GET /api/v1/") ? 1 : 0;
  }
  EXPECT_EQ(requests, 8u) << text;
  EXPECT_EQ(connections, 1u) << text;
}

// A home section of `count` films, "Film 0" to "Film {count - 1}".
std::string home_of(std::size_t count) {
  std::string cards;
  for (std::size_t i = 0; i < count; ++i) {
    const std::string n = std::to_string(i);
    if (i > 0) cards += ", ";
    cards += R"({"kind": "film", "id": ")" + n + R"(", "title": "Film )" + n +
             R"(", "page": "https://example.org/)" + n + R"(", "in_app": {"plays": true}})";
  }
  return R"({"rails": [{"title": "Films", "cards": [)" + cards + "]}]}";
}

// A frame of `rows` lines of `columns` characters whose row `row` starts with `text`.
auto frame_of(std::size_t columns, std::size_t rows, std::size_t row, std::string text) {
  return [=, text = std::move(text)](const Lines& frame) {
    if (frame.size() != rows || !frame[row].starts_with(text)) return false;
    for (const auto& line : frame) {
      if (core::count_code_points(line) != columns) return false;
    }
    return true;
  };
}

// The terminal's size is asked for before every frame: each frame fits the terminal as it
// is then, and below 40 x 12 a short screen asks for more room, where "q" still leaves.
// Keys apply to the screen they were typed on.
TEST(RunTui, EachFrameFitsTheTerminalAsItIsThen) {
  RecordingServer server;
  server.reply("/api/v1/home", 200, home_of(30));
  FakePrograms fakes;
  TempDir home;
  PtySession tui(browser_args(server.url(), home / "desktop.json"), browser_env(fakes, home),
                 /*echo=*/false);
  ASSERT_TRUE(tui.next_frame(frame_of(100, 30, 3, " > [Play] [film] Film 0")));

  tui.resize(80, 24);
  tui.type("j\n");
  auto frame = tui.next_frame(frame_of(80, 24, 4, " > [Play] [film] Film 1"));
  ASSERT_TRUE(frame);
  EXPECT_EQ((*frame)[2], std::string(80, '-'));
  EXPECT_EQ((*frame)[19], std::string(80, '-'));
  EXPECT_TRUE((*frame)[22].starts_with(" Loaded 30 items from /api/v1/home."));
  EXPECT_TRUE((*frame)[23].starts_with(
      " [Tab] Section  [/] Search  [Enter] Open  [p] Profile  [q] Quit | "));
  // The page is the 16 rows of the list.
  tui.type("\x1b[6~\n");
  frame = tui.next_frame(frame_of(80, 24, 18, " > [Play] [film] Film 17"));
  ASSERT_TRUE(frame);
  EXPECT_TRUE((*frame)[3].starts_with("   [Play] [film] Film 2"));

  // A key applies to the screen it was typed on: this "j" still moves the selection.
  tui.resize(30, 10);
  tui.type("j\n");
  frame = tui.next_frame(frame_of(30, 10, 0, " Terminal too small"));
  ASSERT_TRUE(frame);
  EXPECT_EQ((*frame)[1], " Make it at least 40 columns  ");
  EXPECT_EQ((*frame)[9], " [q] Quit" + std::string(21, ' '));
  // Enter on the too-small screen opens nothing; a lower list scrolls to keep the
  // selection in view.
  tui.resize(80, 14);
  tui.type("\n");
  frame = tui.next_frame(frame_of(80, 14, 8, " > [Play] [film] Film 18"));
  ASSERT_TRUE(frame);
  EXPECT_TRUE((*frame)[3].starts_with("   [Play] [film] Film 13"));
  EXPECT_TRUE((*frame)[12].starts_with(" Loaded 30 items from /api/v1/home.")) << (*frame)[12];

  tui.resize(30, 10);
  tui.type("x\n");
  ASSERT_TRUE(tui.next_frame(frame_of(30, 10, 0, " Terminal too small")));
  tui.type("q\n");
  EXPECT_EQ(tui.wait_exit(), 0);
  expect_only_own_escape_sequences(tui.output());
}

std::string joined(const testing::Screen& screen) {
  std::string text;
  for (const auto& row : screen) text += row + "\n";
  return text;
}

// In a real terminal of 80 x 24 the frame fills the window exactly: no row wraps and
// nothing scrolls away, so the header is on the top row and the status on the one above
// the footer.
TEST(RunTui, FitsAnEightyByTwentyFourTerminal) {
  if (!TmuxSession::available()) GTEST_SKIP() << "needs tmux";
  RecordingServer server;
  server.reply("/api/v1/home", 200, home_of(30));
  FakePrograms fakes;
  TempDir home;
  TmuxSession tmux(browser_args(server.url(), home / "desktop.json"), browser_env(fakes, home), 80,
                   24);
  const auto drawn = [](const testing::Screen& screen) {
    return screen.size() == 24 &&
           screen[0].starts_with(" OMBREVALE | profile: adult | /api/v1/home") &&
           screen[22].starts_with(" Loaded 30 items from /api/v1/home.");
  };
  auto screen = tmux.wait_for(drawn);
  ASSERT_TRUE(screen) << joined(tmux.screen());
  EXPECT_EQ(tmux.scrolled_off(), 0u) << joined(*screen);
  EXPECT_TRUE((*screen)[1].starts_with(" [Home]  Films   Channels   Books")) << (*screen)[1];
  EXPECT_EQ((*screen)[2], std::string(80, '-'));
  EXPECT_TRUE((*screen)[3].starts_with(" > [Play] [film] Film 0"));
  EXPECT_TRUE((*screen)[18].starts_with("   [Play] [film] Film 15"));
  EXPECT_EQ((*screen)[19], std::string(80, '-'));
  EXPECT_TRUE((*screen)[23].starts_with(
      " [Tab] Section  [/] Search  [Enter] Open  [p] Profile  [q] Quit | "));

  // A key and its Enter: the next frame is whole again, from the top row.
  tmux.type_line("j");
  screen = tmux.wait_for([&](const testing::Screen& s) {
    return drawn(s) && s[4].starts_with(" > [Play] [film] Film 1");
  });
  ASSERT_TRUE(screen) << joined(tmux.screen());
  EXPECT_EQ((*screen)[2], std::string(80, '-'));
  tmux.type_line("q");
  EXPECT_EQ(tmux.wait_exit(), 0);
}

TEST(RunTui, ATooSmallTerminalSaysHowLargeItMustBeAndQStillLeaves) {
  if (!TmuxSession::available()) GTEST_SKIP() << "needs tmux";
  RecordingServer server;
  server.reply("/api/v1/home", 200, home_of(3));
  FakePrograms fakes;
  TempDir home;
  TmuxSession tmux(browser_args(server.url(), home / "desktop.json"), browser_env(fakes, home), 30,
                   10);
  auto screen = tmux.wait_for([](const testing::Screen& s) {
    return s.size() == 10 && s[0] == " Terminal too small" && s[9] == " [q] Quit";
  });
  ASSERT_TRUE(screen) << joined(tmux.screen());
  EXPECT_EQ((*screen)[1], " Make it at least 40 columns");
  EXPECT_EQ((*screen)[2], " wide and 12 rows high.");
  EXPECT_EQ(tmux.scrolled_off(), 0u);
  tmux.type_line("q");
  EXPECT_EQ(tmux.wait_exit(), 0);
}

TEST(RunTui, EndOfInputEndsWithSuccessAfterTheFirstFrame) {
  RecordingServer server;
  server.reply("/api/v1/home", 200, "{}");
  TempDir home;
  auto result =
      omb_desktop::testing::run_process(browser_args(server.url(), home / "desktop.json"));
  EXPECT_EQ(result.status, 0) << result.err;
  EXPECT_EQ(result.err, "");
  const auto frames = testing::frames_in(result.out);
  ASSERT_EQ(frames.size(), 1u);
  ASSERT_EQ(frames[0].lines.size(), kRows);
  EXPECT_EQ(frames[0].lines[0],
            " OMBREVALE | profile: adult | /api/v1/home " + std::string(57, ' '));
  EXPECT_TRUE(frames[0].lines[28].starts_with(" Loaded 0 items from /api/v1/home."));
  // Nothing is written after the frame: no clearing, no final line feed.
  EXPECT_TRUE(result.out.ends_with("\x1b[0m"));
}

TEST(RunTui, FailuresToStartOrToDrawAreReported) {
  TempDir home;
  auto bad_url = omb_desktop::testing::run_process(browser_args("http://[", home / "desktop.json"));
  EXPECT_EQ(bad_url.status, 1);
  EXPECT_EQ(bad_url.out, "");
  EXPECT_TRUE(bad_url.err.starts_with("Error: invalid URL 'http://[': ")) << bad_url.err;
  EXPECT_NE(bad_url.err.find("\n\nCaused by:\n    "), std::string::npos) << bad_url.err;

  RecordingServer server;
  server.reply("/api/v1/home", 200, "{}");
  // A full device behind standard output: the first frame cannot be written.
  auto no_output = omb_desktop::testing::run_process(
      {"/bin/sh", "-c", "exec \"$0\" --tui --url \"$1\" --config \"$2\" >/dev/full",
       OMB_DESKTOP_EXE, server.url(), (home / "desktop.json").string()});
  EXPECT_EQ(no_output.status, 1);
  EXPECT_EQ(no_output.err,
            "Error: terminal output failed: No space left on device\n\nCaused by:\n    No space "
            "left on device\n");
}

}  // namespace
}  // namespace omb_desktop::tui
