/*
 * Runs render_completion on a made-up command whose help texts contain quotes, shell expansions,
 * brackets, backslashes, colons and separators, then runs the real shells on the result. Each
 * script is written to a temporary folder and parsed with the shell's -n check. The fish and bash
 * scripts are also sourced and queried, so the candidates a user would see can be compared with
 * the option list. The tests run bash, zsh and fish through run_process and need them on PATH.
 */
#include "cli/completion.h"

#include "support/process.h"
#include "support/temp_dir.h"

#include <gtest/gtest.h>

#include <array>
#include <string>

namespace omb_desktop::cli {
namespace {

// Help texts with what each shell's quoting has to survive.
constexpr std::array<OptionSpec, 4> kAwkwardOptions = {{
    {"quote", "", ValueKind::Flag, "It's \"quoted\" $HOME `cmd` $(cmd)"},
    {"brackets", "NAME", ValueKind::Text, "In [brackets] with a \\ backslash: and colon"},
    {"file", "A:B", ValueKind::Path, "Trailing backslash \\"},
    {"count", "N", ValueKind::UInt32, "Semicolons; & ampersands | pipes"},
}};
// The command name "odd-tool" determines the bash function name _odd_tool that is called below.
constexpr CommandSpec kAwkward{"odd-tool", "1.0", "Tests quoting", kAwkwardOptions};

TEST(Completion, EveryShellAcceptsAwkwardHelp) {
  testing::TempDir dir;
  const struct {
    Shell shell;
    const char* program;
  } shells[] = {{Shell::Bash, "bash"}, {Shell::Zsh, "zsh"}, {Shell::Fish, "fish"}};
  for (const auto& s : shells) {
    const auto script = dir / s.program;
    testing::write_file(script, render_completion(kAwkward, s.shell));
    // With -n, bash, zsh and fish parse the script without running it, so a quoting slip shows up
    // as a syntax error on standard error.
    const auto checked = testing::run_process({s.program, "-n", script.string()});
    EXPECT_EQ(checked.status, 0) << s.program << ": " << checked.err;
    EXPECT_EQ(checked.err, "") << s.program;
  }
}

TEST(Completion, FishShowsAwkwardHelpAsWritten) {
  testing::TempDir dir;
  testing::write_file(dir / "odd-tool.fish", render_completion(kAwkward, Shell::Fish));
  const auto completed = testing::run_process(
      {"fish", "--no-config", "-c",
       "source " + (dir / "odd-tool.fish").string() + "; complete -C 'odd-tool --'"});
  ASSERT_EQ(completed.status, 0) << completed.err;
  for (const OptionSpec& o : kAwkwardOptions) {
    EXPECT_NE(
        completed.out.find(std::string("--") + std::string(o.name) + "\t" + std::string(o.help)),
        std::string::npos)
        << o.name << "\n"
        << completed.out;
  }
}

TEST(Completion, BashOffersEachOptionOnceAndNoneInPlaceOfAValue) {
  testing::TempDir dir;
  testing::write_file(dir / "odd-tool", render_completion(kAwkward, Shell::Bash));
  // COMP_WORDS and COMP_CWORD are set by hand before the script's function is called, as bash
  // would set them; the replies are printed one per line.
  auto complete = [&](const std::string& words, int cword) {
    const auto r = testing::run_process({"bash", "--norc", "--noprofile", "-c",
                                         "source \"$1\"; COMP_WORDS=(" + words +
                                             "); COMP_CWORD=" + std::to_string(cword) +
                                             "; _odd_tool; printf '%s\\n' \"${COMPREPLY[@]}\"",
                                         "bash", (dir / "odd-tool").string()});
    EXPECT_EQ(r.err, "");
    return r.out;
  };
  EXPECT_EQ(complete("odd-tool --c", 1), "--count\n");
  // --count has already been used, so nothing is left to offer for "--c"; printf with no arguments
  // still prints one empty line.
  EXPECT_EQ(complete("odd-tool --count 3 --c", 3), "\n");  // printf of no word
  // The word after --brackets, a Text option, is its value, so no option may be offered there.
  EXPECT_EQ(complete("odd-tool --brackets --", 2), "\n");
  // After --quote, every remaining option is offered in table order, followed by the standard
  // short and long forms; --quote itself is not offered again.
  EXPECT_EQ(complete("odd-tool --quote -", 2),
            "--brackets\n--file\n--count\n-h\n--help\n-V\n--version\n");
}

}  // namespace
}  // namespace omb_desktop::cli
