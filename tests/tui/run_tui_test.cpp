// The real omb-desktop --tui on a pseudo-terminal, against catalogues on loopback.
#include "tui/run_tui.h"

#include "core/utf8.h"
#include "support/fake_programs.h"
#include "support/process.h"
#include "support/recording_server.h"
#include "support/temp_dir.h"
#include "tui/pty_session.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace omb_desktop::tui {
namespace {

using omb_desktop::testing::FakePrograms;
using omb_desktop::testing::RecordingServer;
using omb_desktop::testing::TempDir;
using testing::Lines;
using testing::PtySession;

// Frame height the checks expect; status_is reads the status line at row kRows - 2, so index 28 of
// rows 0 to 29.
constexpr std::size_t kRows = 30;

// The environment of the browser: a private PATH holding only the fake programs.
std::vector<std::string> browser_env(const FakePrograms& fakes, const TempDir& home) {
  // With PATH naming only the fake programs' folder, any program the browser starts resolves to a
  // fake; HOME is a temporary folder.
  return {"PATH=" + fakes.bin().string(), "HOME=" + home.path().string(), "LANG=C.UTF-8", "TERM=xterm"};
}

// The config file lives under the test's temporary home, so each run starts from its own settings.
std::vector<std::string> browser_args(const std::string& url, const std::filesystem::path& config) {
  return {OMB_DESKTOP_EXE, "--tui", "--url", url, "--config", config.string()};
}

// Accepts only a full frame whose status row begins with one space and then `text`; the space is
// the margin before every row's text, as in " Loaded 0 items from /api/v1/home.".
auto status_is(std::string text) {
  return [text = std::move(text)](const Lines& frame) {
    return frame.size() == kRows && frame[kRows - 2].starts_with(" " + text);
  };
}

// What reached the terminal once the program's own three escape sequences are taken
// out: no other control character may be left, except the line ends.
void expect_only_own_escape_sequences(std::string bytes) {
  // The search restarts from the front after each erase, so every occurrence of each of the three
  // sequences goes.
  for (std::string_view own : {"\x1b[H", "\x1b[7m", "\x1b[0m"}) {
    for (auto at = bytes.find(own); at != std::string::npos; at = bytes.find(own)) bytes.erase(at, own.size());
  }
  ASSERT_TRUE(core::is_valid_utf8(bytes));
  std::size_t pos = 0;
  while (pos < bytes.size()) {
    const char32_t cp = core::next_code_point(bytes, pos);
    // Line ends separate the rows of a frame and are allowed.
    if (cp == '\n' || cp == '\r') continue;
    // Rejects C0 controls, DEL and the C1 range U+0080 to U+009F; the message names the code point
    // in hex.
    ASSERT_FALSE(cp < 0x20 || (cp >= 0x7F && cp <= 0x9F)) << "U+" << std::hex << static_cast<unsigned>(cp);
  }
}

TEST(RunTui, HostileCatalogueTextNeverReachesTheTerminalAsControls) {
  RecordingServer server;
  server.reply("/api/v1/home", 200,
               R"({"rails": [{"title": "Rail \u001b[2J", "cards": [{"kind": "film", "id": "1",
                   "title": "T\u001b]52;c;cm0gLXJmIH4=\u0007itle", "subtitle": "\u009d8;;http://x\u009c",
                   "page": "https://example.org/\u001b[31m", "in_app": {"plays": true, "text": "\u0007bell"}}]}]})");
  // The body of a failing reply is full of escapes; only the status code is expected in the status
  // line.
  server.reply("/api/v1/titles", 500, "oops \x1b]0;owned\x07 \x1b[?1049h");
  server.reply("/api/v1/channels", 200, "{}");
  server.reply("/api/v1/books", 200,
               R"({"books": [{"id": 84, "title": "Book \u001b]0;pwned\u0007", "author": "A",
                   "url": "https://example.org/b", "text_url": ")" + server.url() + R"(/book.txt",
                   "in_app": {"plays": true}}]})");
  server.reply("/book.txt", 200,
               "Chapter 1\n\x1b]52;c;aGk=\x07 clip\n\x1b[2J\x1b[H wipe \xc2\x9d" "8;;x osc\n\x07 bell\n",
               "text/plain");
  FakePrograms fakes;
  TempDir home;
  // Echo is off, so typed keys do not show up in the captured output.
  PtySession tui(browser_args(server.url(), home / "desktop.json"), browser_env(fakes, home), /*echo=*/false);

  auto frame = tui.next_frame(status_is("Loaded 1 items from /api/v1/home."));
  ASSERT_TRUE(frame);
  // Row 3 is the first list row, "> " marking the selection; each control byte becomes U+FFFD
  // while the rest of its sequence stays as plain text.
  EXPECT_TRUE((*frame)[3].starts_with(" > [Play] [film] T\uFFFD]52;c;cm0gLXJmIH4=\uFFFDitle \u2014 \uFFFD8;;http://x\uFFFD"))
      << (*frame)[3];
  EXPECT_TRUE((*frame)[26].starts_with(" Rail \uFFFD[2J | T\uFFFD]52;"));

  // Each Tab then Enter moves to the next tab and loads its endpoint: titles, then channels, then
  // books.
  tui.type("\t\n");
  ASSERT_TRUE(tui.next_frame(status_is("Error loading /api/v1/titles: server returned HTTP 500")));
  tui.type("\t\n");
  ASSERT_TRUE(tui.next_frame(status_is("Loaded 0 items from /api/v1/channels.")));
  tui.type("\t\n");
  ASSERT_TRUE(tui.next_frame(status_is("Loaded 1 items from /api/v1/books.")));
  // Enter opens the selected book in the reader, which fetches its text_url from the same server.
  tui.type("\n");
  frame = tui.next_frame(status_is("Book reader:"));
  ASSERT_TRUE(frame);
  EXPECT_TRUE((*frame)[1].starts_with(" Reader: Book \uFFFD]0;pwned\uFFFD (line 1/4) ")) << (*frame)[1];
  EXPECT_TRUE((*frame)[3].starts_with(" \uFFFD]52;c;aGk=\uFFFD clip"));
  EXPECT_TRUE((*frame)[4].starts_with(" \uFFFD[2J\uFFFD[H wipe \uFFFD8;;x osc"));
  tui.type("q\n");
  EXPECT_EQ(tui.wait_exit(), 0);
  // Last, the whole byte stream the terminal received must hold no control but the program's own.
  expect_only_own_escape_sequences(tui.output());
}

// Output here is a pipe, not a terminal, so the frame takes the full 100 by 30: the header's 43
// characters plus 57 spaces make 100 columns.
TEST(RunTui, EndOfInputEndsWithSuccessAfterTheFirstFrame) {
  RecordingServer server;
  server.reply("/api/v1/home", 200, "{}");
  TempDir home;
  auto result = omb_desktop::testing::run_process(browser_args(server.url(), home / "desktop.json"));
  EXPECT_EQ(result.status, 0) << result.err;
  EXPECT_EQ(result.err, "");
  const auto frames = testing::frames_in(result.out);
  // Exactly one frame is drawn before the program ends.
  ASSERT_EQ(frames.size(), 1u);
  ASSERT_EQ(frames[0].lines.size(), kRows);
  EXPECT_EQ(frames[0].lines[0], " OMBREVALE | profile: adult | /api/v1/home " + std::string(57, ' '));
  EXPECT_TRUE(frames[0].lines[28].starts_with(" Loaded 0 items from /api/v1/home."));
  // Nothing is written after the frame: no clearing, no final line feed.
  EXPECT_TRUE(result.out.ends_with("\x1b[0m"));
}

TEST(RunTui, FailuresToStartOrToDrawAreReported) {
  TempDir home;
  auto bad_url = omb_desktop::testing::run_process(browser_args("http://[", home / "desktop.json"));
  EXPECT_EQ(bad_url.status, 1);
  EXPECT_EQ(bad_url.out, "");
  // The error names the bad URL and then a "Caused by" chain of its causes.
  EXPECT_TRUE(bad_url.err.starts_with("Error: invalid URL 'http://[': ")) << bad_url.err;
  EXPECT_NE(bad_url.err.find("\n\nCaused by:\n    "), std::string::npos) << bad_url.err;

  RecordingServer server;
  server.reply("/api/v1/home", 200, "{}");
  // A full device behind standard output: the first frame cannot be written.
  auto no_output = omb_desktop::testing::run_process(
      {"/bin/sh", "-c", "exec \"$0\" --tui --url \"$1\" --config \"$2\" >/dev/full", OMB_DESKTOP_EXE, server.url(),
       (home / "desktop.json").string()});
  // exec makes the shell become the browser, so the status is the browser's own; /dev/full makes
  // the first write fail with ENOSPC.
  EXPECT_EQ(no_output.status, 1);
  EXPECT_EQ(no_output.err, "Error: terminal output failed: No space left on device\n\nCaused by:\n    No space left on device\n");
}

}  // namespace
}  // namespace omb_desktop::tui
