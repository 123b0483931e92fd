/*
 * Checks that the generated manual page and the three shell completion scripts stay in step with
 * the program's command description. Each test walks the options of command_spec() and
 * cli::kStandardOptions, builds the exact fragment a renderer should emit for each one, and
 * searches for it as a substring of man_page() or completion_script(). The page fragments are
 * escaped with the same cli::roff_escape the page uses, so these tests check layout and coverage
 * rather than the escaping itself.
 */
#include "app/manual.h"

#include "app/cli.h"

#include <gtest/gtest.h>

#include <fmt/format.h>

#include <string>

namespace omb_desktop::app {
namespace {

bool contains(const std::string& text, const std::string& part) {
  return text.find(part) != std::string::npos;
}

TEST(Manual, ManPageListsEveryOptionWithItsValueAndHelp) {
  const std::string page = man_page();
  for (const cli::OptionSpec& o : command_spec().options) {
    // The term is the bold long name, plus an italic value name for any kind but Flag; an option
    // "out" of kind Path with value name "FILE" gives \fB\-\-out\fR \fIFILE\fR.
    std::string term = "\\fB" + cli::roff_escape(fmt::format("--{}", o.name)) + "\\fR";
    if (o.kind != cli::ValueKind::Flag) term += " \\fI" + cli::roff_escape(o.value_name) + "\\fR";
    // Matching ".TP", the term and the help as one block checks that each help text sits directly
    // under its own term, not merely somewhere on the page.
    EXPECT_TRUE(contains(page, ".TP\n" + term + "\n" + cli::roff_escape(o.help) + "\n")) << o.name;
  }
  for (const cli::StandardOption& o : cli::kStandardOptions) {
    EXPECT_TRUE(contains(page, fmt::format("\\fB\\-{}\\fR, \\fB\\-\\-{}\\fR\n{}\n", o.short_name,
                                           o.name, cli::roff_escape(o.help))))
        << o.name;
  }
  for (std::string_view heading : {"NAME", "SYNOPSIS", "DESCRIPTION", "OPTIONS", "EXIT STATUS",
                                   "FILES", "ENVIRONMENT", "EXAMPLES"}) {
    // The surrounding newlines keep a heading from matching text inside another line.
    EXPECT_TRUE(contains(page, fmt::format("\n.SH {}\n", heading))) << heading;
  }
  // The page carries no build date, so every build writes the same page.
  EXPECT_TRUE(page.starts_with(".TH \"OMB\\-DESKTOP\" \"1\" \"\" ")) << page.substr(0, 80);
}

TEST(Manual, EveryCompletionScriptHasEveryOption) {
  const std::string bash = completion_script(cli::Shell::Bash);
  const std::string zsh = completion_script(cli::Shell::Zsh);
  const std::string fish = completion_script(cli::Shell::Fish);
  for (const cli::OptionSpec& o : command_spec().options) {
    // Bash only needs the name among its candidate words, each preceded by a space.
    EXPECT_TRUE(contains(bash, fmt::format(" --{}", o.name))) << o.name;
    // Zsh specs carry the help in brackets; a value option adds its value name and an action,
    // _files for paths and a single space for everything else, which offers no candidates.
    const std::string zsh_spec =
        o.kind == cli::ValueKind::Flag
            ? fmt::format("'--{}[{}]'", o.name, o.help)
            : fmt::format("'--{}=[{}]:{}:{}'", o.name, o.help, o.value_name,
                          o.kind == cli::ValueKind::Path ? "_files" : " ");
    EXPECT_TRUE(contains(zsh, zsh_spec)) << zsh_spec;
    EXPECT_TRUE(contains(fish, fmt::format(" -l {}", o.name))) << o.name;
    // Fish descriptions are single-quoted and end their line.
    EXPECT_TRUE(contains(fish, fmt::format(" -d '{}'\n", o.help))) << o.name;
  }
  for (const cli::StandardOption& o : cli::kStandardOptions) {
    EXPECT_TRUE(contains(bash, fmt::format(" -{} --{}", o.short_name, o.name))) << o.name;
    // Zsh lists the short and long spellings of a standard option as one brace group sharing a
    // help text.
    EXPECT_TRUE(contains(zsh, fmt::format("{{-{},--{}}}'[{}]'", o.short_name, o.name, o.help)))
        << o.name;
    EXPECT_TRUE(contains(fish, fmt::format("-s {} -l {} -d '{}'", o.short_name, o.name, o.help)))
        << o.name;
  }
}

}  // namespace
}  // namespace omb_desktop::app
