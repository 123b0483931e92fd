/*
 * Fixes roff_escape's rules case by case and fixes the exact roff that render_man_page produces
 * for a small command. The second test compares the whole page string, so any change to section
 * order, macros or escaping shows up here first.
 */
#include "cli/man_page.h"

#include <gtest/gtest.h>

#include <array>
#include <string>

namespace omb_desktop::cli {
namespace {

TEST(ManPage, EscapesWhatRoffWouldRead) {
  struct Case {
    std::string_view text;
    std::string_view roff;
  };
  // A leading dot or blank gets \& and a leading apostrophe becomes \(aq, so neither can start a
  // request; a backslash becomes \(rs, so \fB cannot switch the font; hyphens become \-; non-ASCII
  // characters become \[uXXXX] code points and an invalid byte becomes U+FFFD; blank lines are
  // dropped; a tab and the control byte each become a space.
  const Case cases[] = {
      {".hidden request", "\\&.hidden request"},
      {"'also a request", "\\(aqalso a request"},
      {" leading blank", "\\& leading blank"},
      {"C:\\path\\fB", "C:\\(rspath\\(rsfB"},
      {"--tui and well-known", "\\-\\-tui and well\\-known"},
      {"say \"hi\" `now`", "say \\(dqhi\\(dq \\(ganow\\(ga"},
      {"~/.config ^", "\\(ti/.config \\(ha"},
      {"line\n.next\n\nlast", "line\n\\&.next\nlast"},
      {"caf\xC3\xA9 \xF0\x9F\x8E\xAC", "caf\\[u00E9] \\[u1F3AC]"},
      {"bad \xFF byte", "bad \\[uFFFD] byte"},
      {"tab\tand\x01", "tab and "},
  };
  for (const Case& c : cases) EXPECT_EQ(roff_escape(c.text), c.roff) << c.text;
}

TEST(ManPage, ListsTheTableAndTheSectionsInOrder) {
  const std::array<OptionSpec, 2> options = {{
      {"dry-run", "", ValueKind::Flag, ".starts with a dot"},
      {"out", "FILE", ValueKind::Path, "Write to C:\\out or -"},
  }};
  // The summary contains "--dry-run" to show that its hyphens are escaped in the NAME line too.
  const CommandSpec spec{"my-tool", "1.2.3", "Does things (--dry-run)", options};
  ManPage page;
  page.description = {Paragraph{"First."}};
  page.sections = {
      ManSection{"Exit status", {EntryList{{{"0", "Fine."}, {"2", "Usage."}}}}},
      ManSection{"See also", {Paragraph{"other(1)"}}},
  };
  const std::string roff = render_man_page(spec, page);
  // The title is upper-cased and has an empty date field; .nh and .ad l turn off hyphenation and
  // justification; -h and -V follow the spec's options; section titles are upper-cased; EntryList
  // terms are bold .TP items, and a Paragraph is a .PP.
  EXPECT_EQ(roff,
            ".TH \"MY\\-TOOL\" \"1\" \"\" \"my\\-tool 1.2.3\" \"User Commands\"\n"
            ".nh\n"
            ".ad l\n"
            ".SH NAME\n"
            "my\\-tool \\- Does things (\\-\\-dry\\-run)\n"
            ".SH SYNOPSIS\n"
            "\\fBmy\\-tool\\fR [\\fIOPTIONS\\fR]\n"
            ".SH DESCRIPTION\n"
            ".PP\n"
            "First.\n"
            ".SH OPTIONS\n"
            ".TP\n"
            "\\fB\\-\\-dry\\-run\\fR\n"
            "\\&.starts with a dot\n"
            ".TP\n"
            "\\fB\\-\\-out\\fR \\fIFILE\\fR\n"
            "Write to C:\\(rsout or \\-\n"
            ".TP\n"
            "\\fB\\-h\\fR, \\fB\\-\\-help\\fR\n"
            "Print help\n"
            ".TP\n"
            "\\fB\\-V\\fR, \\fB\\-\\-version\\fR\n"
            "Print version\n"
            ".SH EXIT STATUS\n"
            ".TP\n"
            "\\fB0\\fR\n"
            "Fine.\n"
            ".TP\n"
            "\\fB2\\fR\n"
            "Usage.\n"
            ".SH SEE ALSO\n"
            ".PP\n"
            "other(1)\n");
}

}  // namespace
}  // namespace omb_desktop::cli
