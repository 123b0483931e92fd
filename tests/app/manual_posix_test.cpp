// The program's manual page and completion scripts in the real programs that read them:
// groff, bash, zsh and fish.
#include "app/manual.h"

#include "support/locations.h"
#include "support/process.h"
#include "support/temp_dir.h"

#include <fmt/format.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <set>
#include <sstream>
#include <string>
#include <vector>

namespace omb_desktop::app {
namespace {

using Words = std::set<std::string>;

Words lines_of(const std::string& text) {
  Words out;
  std::istringstream in(text);
  for (std::string line; std::getline(in, line);) {
    if (!line.empty()) out.insert(line);
  }
  return out;
}

// The scripts and a folder with files for --config to complete.
class ManualTools : public ::testing::Test {
 protected:
  ManualTools() {
    testing::write_file(dir_ / "omb-desktop.bash", completion_script(cli::Shell::Bash));
    std::filesystem::create_directory(dir_ / "zsh");
    testing::write_file(dir_ / "zsh" / "_omb-desktop", completion_script(cli::Shell::Zsh));
    testing::write_file(dir_ / "omb-desktop.fish", completion_script(cli::Shell::Fish));
    std::filesystem::create_directory(dir_ / "files");
    testing::write_file(dir_ / "files" / "desktop.json", "{}");
    testing::write_file(dir_ / "files" / "other settings.json", "{}");
  }

  std::string files() const { return (dir_ / "files").string() + "/"; }

  // What bash offers for the last of `words` (the word being completed).
  Words bash(const std::vector<std::string>& words) const {
    std::string array;
    for (const std::string& w : words) array += " '" + w + "'";
    const auto r = testing::run_process({"bash", "--norc", "--noprofile", "-c",
                                         "source \"$1\" && COMP_WORDS=(" + array +
                                             ") && COMP_CWORD=$(( ${#COMP_WORDS[@]} - 1 )) && "
                                             "_omb_desktop && printf '%s\\n' \"${COMPREPLY[@]}\"",
                                         "bash", (dir_ / "omb-desktop.bash").string()});
    EXPECT_EQ(r.status, 0) << r.err;
    EXPECT_EQ(r.err, "");
    return lines_of(r.out);
  }

  // What fish offers at the end of `line`, without the descriptions.
  Words fish(const std::string& line) const {
    const auto r = testing::run_process({"fish", "--no-config", "-c",
                                         "source $argv[1]; and complete -C $argv[2]",
                                         (dir_ / "omb-desktop.fish").string(), line});
    EXPECT_EQ(r.status, 0) << r.err;
    EXPECT_EQ(r.err, "");
    Words out;
    for (const std::string& l : lines_of(r.out)) out.insert(l.substr(0, l.find('\t')));
    return out;
  }

  // What zsh's completion system offers at the end of each of `lines`, typed one after
  // the other into one interactive zsh on a pseudo-terminal (zsh's zpty module), with the
  // script on its function path. Every candidate a completion function adds that matches
  // what was typed is recorded as the matches are made.
  std::vector<Words> zsh(const std::vector<std::string>& lines) const {
    const std::string record = (dir_ / "zsh-matches").string();
    // The shell's set-up: the completion system, the recording compadd, and Tab bound to
    // completing and then marking the record as finished. The prompt is set last, so that
    // it shows once everything is ready.
    testing::write_file(dir_ / "setup.zsh", fmt::format(R"(fpath=('{0}' $fpath)
autoload -Uz compinit && compinit -u -D
compadd() {{
  if (( ${{@[(I)-[OAD]*]}} )); then builtin compadd "$@"; return; fi
  local -a hits
  builtin compadd -O hits "$@"
  print -rl -- $hits >> '{1}'
  builtin compadd "$@"
}}
complete-and-mark() {{
  zle complete-word
  print -r -- END-OF-COMPLETION >> '{1}'
}}
zle -N complete-and-mark
bindkey '^I' complete-and-mark
PS1='READY> '
)",
                                                        (dir_ / "zsh").string(), record));
    // Types each line and Tab, waits for the mark, keeps the record as RECORD.<n> and
    // clears the line.
    testing::write_file(dir_ / "drive.zsh", R"(zmodload zsh/zpty || exit 3
setup=$1 record=$2
shift 2
zpty -b z zsh -f -i
zpty -w z "source ${(q)setup}"
zpty -r -m z ignored '*READY> *' || exit 4
n=0
for line in "$@"; do
  zpty -w -n z "$line"$'\t'
  for i in {1..200}; do grep -qs END-OF-COMPLETION $record && break; sleep 0.05; done
  grep -qs END-OF-COMPLETION $record || exit 5
  mv $record $record.$((n++))
  zpty -w -n z $'\C-u'
done
zpty -w z 'exit'
zpty -d z
)");
    std::vector<std::string> argv = {"zsh", "-f", (dir_ / "drive.zsh").string(),
                                     (dir_ / "setup.zsh").string(), record};
    argv.insert(argv.end(), lines.begin(), lines.end());
    testing::ProcessOptions options;
    options.timeout = std::chrono::seconds(60);
    const auto r = testing::run_process(argv, options);
    EXPECT_EQ(r.status, 0) << r.err;
    std::vector<Words> out;
    for (std::size_t n = 0; n < lines.size(); ++n) {
      const auto file = fmt::format("{}.{}", record, n);
      Words words = std::filesystem::exists(file) ? lines_of(testing::read_file(file)) : Words{};
      words.erase("END-OF-COMPLETION");
      out.push_back(std::move(words));
    }
    return out;
  }

  testing::TempDir dir_;
};

TEST(ManualFiles, TheBuildWritesThePageAndScriptsAsMadeHere) {
  // The build tree's share folder lies beside its bin folder.
  const auto share = std::filesystem::path(OMB_DESKTOP_EXE).parent_path().parent_path() / "share";
  EXPECT_EQ(testing::read_file(share / "man/man1/omb-desktop.1"), man_page());
  EXPECT_EQ(testing::read_file(share / "bash-completion/completions/omb-desktop"),
            completion_script(cli::Shell::Bash));
  EXPECT_EQ(testing::read_file(share / "zsh/site-functions/_omb-desktop"),
            completion_script(cli::Shell::Zsh));
  EXPECT_EQ(testing::read_file(share / "fish/vendor_completions.d/omb-desktop.fish"),
            completion_script(cli::Shell::Fish));
}

TEST_F(ManualTools, GroffFormatsTheManPageWithoutWarnings) {
  testing::write_file(dir_ / "omb-desktop.1", man_page());
  const auto r = testing::run_process(
      {"groff", "-man", "-ww", "-Tutf8", "-z", (dir_ / "omb-desktop.1").string()});
  EXPECT_EQ(r.status, 0);
  EXPECT_EQ(r.err, "");
}

TEST_F(ManualTools, ShellsAcceptTheScripts) {
  for (const auto& [program, script] : {std::pair{"bash", dir_ / "omb-desktop.bash"},
                                        std::pair{"zsh", dir_ / "zsh" / "_omb-desktop"},
                                        std::pair{"fish", dir_ / "omb-desktop.fish"}}) {
    const auto r = testing::run_process({program, "-n", script.string()});
    EXPECT_EQ(r.status, 0) << program << ": " << r.err;
    EXPECT_EQ(r.err, "") << program;
  }
}

TEST_F(ManualTools, BashCompletesOptionsAndConfigFiles) {
  EXPECT_EQ(bash({"omb-desktop", "--t"}), (Words{"--tui", "--tv"}));
  EXPECT_EQ(bash({"omb-desktop", "--tv", "--t"}), (Words{"--tui"}));
  EXPECT_EQ(bash({"omb-desktop", "--profile", "--t"}), Words{});
  const Words config_files = {files() + "desktop.json", files() + "other settings.json"};
  EXPECT_EQ(bash({"omb-desktop", "--config", files()}), config_files);
  // "--config=" arrives in three words, as '=' breaks words.
  EXPECT_EQ(bash({"omb-desktop", "--config", "=", files()}), config_files);
}

TEST_F(ManualTools, FishCompletesOptionsAndConfigFiles) {
  EXPECT_EQ(fish("omb-desktop --t"), (Words{"--tui", "--tv"}));
  EXPECT_EQ(fish("omb-desktop --tv --t"), (Words{"--tui"}));
  EXPECT_EQ(fish("omb-desktop --profile --t"), Words{});
  EXPECT_EQ(fish("omb-desktop --config " + files()),
            (Words{files() + "desktop.json", files() + "other settings.json"}));
  EXPECT_EQ(fish("omb-desktop --config=" + files()),
            (Words{"--config=" + files() + "desktop.json",
                   "--config=" + files() + "other settings.json"}));
}

TEST_F(ManualTools, ZshCompletesOptionsAndConfigFiles) {
  const auto offered = zsh({"omb-desktop --t", "omb-desktop --tv --t", "omb-desktop --profile --t",
                            "omb-desktop --config " + files(), "omb-desktop --config=" + files()});
  ASSERT_EQ(offered.size(), 5u);
  EXPECT_EQ(offered[0], (Words{"--tui", "--tv"}));
  EXPECT_EQ(offered[1], (Words{"--tui"}));
  EXPECT_EQ(offered[2], Words{});
  // Files are offered by name within the folder typed so far; zsh quotes the blank.
  const Words config_files = {"desktop.json", "other\\ settings.json"};
  EXPECT_EQ(offered[3], config_files);
  EXPECT_EQ(offered[4], config_files);
}

}  // namespace
}  // namespace omb_desktop::app
