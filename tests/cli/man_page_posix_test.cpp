/*
 * Renders a man page whose option help texts and a notes section carry text that roff would
 * otherwise read as requests or escapes. The page is formatted with groff, as man shows it on a
 * UTF-8 terminal, and each text must come back unchanged; the groff program must be installed.
 */
#include "cli/man_page.h"

#include "support/process.h"
#include "support/temp_dir.h"

#include <gtest/gtest.h>

#include <array>
#include <string>

namespace omb_desktop::cli {
namespace {

// The page as man(1) shows it on a terminal: plain UTF-8 text, long lines.
testing::ProcessResult format_page(const std::string& roff) {
  testing::TempDir dir;
  testing::write_file(dir / "page.1", roff);
  // -ww enables every warning, so problems land on standard error, which must stay empty;
  // -rLL=200n widens lines so no text wraps; -P-c drops SGR escapes in favour of overstriking, and
  // -P-b and -P-u suppress that overstriking, leaving plain text to search.
  return testing::run_process({"groff", "-man", "-ww", "-Tutf8", "-rLL=200n", "-P-c", "-P-b",
                               "-P-u", (dir / "page.1").string()});
}

TEST(ManPage, GroffPrintsAwkwardTextAsWritten) {
  constexpr std::string_view awkward[] = {
      ".TH not a request",
      "'also not a request",
      "C:\\Users\\fB and \\n[x] -- --x=\"y\" `z` ~/.config ^",
      "caf\xC3\xA9 \xE2\x80\x94 \xF0\x9F\x8E\xAC",
  };
  std::array<OptionSpec, std::size(awkward)> options{};
  const std::array<std::string_view, std::size(awkward)> names = {"one", "two", "three", "four"};
  // Each awkward string becomes the help text of its own Text option, named one to four.
  for (std::size_t i = 0; i < options.size(); ++i) {
    options[i] = {names[i], "VALUE", ValueKind::Text, awkward[i]};
  }
  const CommandSpec spec{"my-tool", "1.0", "Tests roff", options};
  ManPage page;
  // awkward[2] also appears as an entry in a Notes section, under a term that starts with a dash
  // and holds a dot and quotes.
  page.sections = {ManSection{"Notes", {EntryList{{{"-x.y 'z'", std::string(awkward[2])}}}}}};

  const auto shown = format_page(render_man_page(spec, page));
  ASSERT_EQ(shown.status, 0) << shown.err;
  EXPECT_EQ(shown.err, "");
  for (std::string_view text : awkward) {
    EXPECT_NE(shown.out.find(text), std::string::npos) << text << "\n" << shown.out;
  }
  EXPECT_NE(shown.out.find("--one VALUE"), std::string::npos) << shown.out;
  EXPECT_NE(shown.out.find("-h, --help"), std::string::npos) << shown.out;
  EXPECT_NE(shown.out.find("-x.y 'z'"), std::string::npos) << shown.out;
  EXPECT_NE(shown.out.find("my-tool - Tests roff"), std::string::npos) << shown.out;
}

}  // namespace
}  // namespace omb_desktop::cli
