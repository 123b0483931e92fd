/*
 * Checks how commands are built for Windows: the cmd line that opens an address through start, the
 * choice of interpreter path, which names count as batch files, and the C runtime quoting used for
 * every other program. The interpreter tests do not run cmd. They pass the built line through
 * read_like_cmd, a small model of cmd's percent expansion and word splitting, and require that no
 * character of an address turns into an operator or changes under expansion. The quoting tests
 * compare against literal expected lines, including inputs for which windows_command_line must
 * return nullopt.
 */
#include "process/windows_command.h"

#include <gtest/gtest.h>

#include <map>
#include <string>
#include <vector>

namespace omb_desktop::process {
namespace {

// How `cmd /c` reads the command after /c, reduced to what can make text act as syntax:
// first "%name%" expansion (with the "%name:~start,length%" substring form; an undefined
// name is left as it stands), then words split at blanks outside double quotes, where ^
// takes the next character literally and & | < > are operators. Quotes stay in the words.
struct CmdReading {
  // Each word as it is read: quotes are kept, and a caret is dropped while the character after it
  // is kept.
  std::vector<std::string> words;
  // Set by any &, |, < or > met outside quotes.
  bool operator_seen = false;
};

// Expands percent references once, left to right, from env; a % with no closing % is copied with
// the rest of the text. Example with cd defined: "50%%cd:~,%" gives "50%". The first % has an
// empty name and stays, then "cd:~," takes zero characters of cd.
std::string expand_percent(std::string_view line, const std::map<std::string, std::string>& env) {
  std::string out;
  std::size_t i = 0;
  while (i < line.size()) {
    if (line[i] != '%') {
      out.push_back(line[i++]);
      continue;
    }
    const std::size_t close = line.find('%', i + 1);
    if (close == std::string_view::npos) {
      out.append(line.substr(i));
      break;
    }
    const std::string name(line.substr(i + 1, close - i - 1));
    if (name.empty()) {  // "%%": the first stays, the second may open a reference
      out.push_back('%');
      i = close;
      continue;
    }
    // A substring reference: if the name before ":~" is undefined, control falls through and the
    // whole reference is kept as undefined below.
    if (const std::size_t colon = name.find(":~"); colon != std::string::npos) {
      const auto var = env.find(name.substr(0, colon));
      if (var != env.end()) {
        const std::string spec = name.substr(colon + 2);
        const std::size_t comma = spec.find(',');
        const std::string start = spec.substr(0, comma);
        // An empty start or length counts as 0, so "%cd:~,%" yields nothing; a start that is not a
        // number makes std::stoul throw.
        const std::size_t from = start.empty() ? 0 : std::stoul(start);
        std::size_t length = std::string::npos;
        if (comma != std::string::npos) {
          const std::string len = spec.substr(comma + 1);
          length = len.empty() ? 0 : std::stoul(len);
        }
        // The start is clamped to the value's length so substr cannot throw; without a comma,
        // length stays npos and the rest of the value is taken.
        out += var->second.substr(std::min(from, var->second.size()), length);
        i = close + 1;
        continue;
      }
    } else if (const auto var = env.find(name); var != env.end()) {
      out += var->second;
      i = close + 1;
      continue;
    }
    out += "%" + name;  // undefined: kept, scanning resumes at the closing "%"
    i = close;
  }
  return out;
}

// Splitting runs on the expanded line, so characters produced by a reference are read as syntax
// too.
CmdReading read_like_cmd(std::string_view command, const std::map<std::string, std::string>& env) {
  const std::string line = expand_percent(command, env);
  CmdReading reading;
  std::string word;
  bool quoted = false;
  bool in_word = false;
  // Pushes a word only if one was started, so runs of blanks or an operator beside a blank add no
  // empty words, while "" still counts as a word.
  auto end_word = [&] {
    if (in_word) reading.words.push_back(word);
    word.clear();
    in_word = false;
  };
  for (std::size_t i = 0; i < line.size(); ++i) {
    const char c = line[i];
    // A quote toggles quoting and stays in the word; while quoted, carets and operators are plain
    // characters.
    if (c == '"') {
      quoted = !quoted;
      word.push_back(c);
      in_word = true;
    } else if (quoted) {
      word.push_back(c);
    } else if (c == '^') {
      // A caret at the very end has nothing to escape and is dropped, but it still starts a word.
      if (i + 1 < line.size()) word.push_back(line[++i]);
      in_word = true;
    } else if (c == '&' || c == '|' || c == '<' || c == '>') {
      reading.operator_seen = true;
      end_word();
    } else if (c == ' ') {
      end_word();
    } else {
      word.push_back(c);
      in_word = true;
    }
  }
  end_word();
  return reading;
}

// Each address must come through as exactly one quoted word after start "", with no operator seen
// and the expected text inside the quotes. PATH, cd, OS and a name ending in a caret are all
// defined, so any reference that escaped quoting would change the text.
TEST(InterpreterStart, EveryInterpreterCharacterInTheAddressStaysLiteral) {
  const std::map<std::string, std::string> env = {{"PATH", R"(C:\Windows)"},
                                                  {"cd", R"(C:\Users\me)"},
                                                  {"OS", "Windows_NT"},
                                                  {"PATH^", "caret"}};
  struct Case {
    std::string address;
    std::string arrives;  // what start receives, quotes removed
  };
  // Operators, carets and percent signs must arrive unchanged. A double quote, CR, LF and DEL are
  // expected as %22, %0D, %0A and %7F, so none of them can close the quoted word.
  const std::vector<Case> cases = {
      {"https://example.org/?tv=1&app=desktop&profile=kid+1",
       "https://example.org/?tv=1&app=desktop&profile=kid+1"},
      {"https://example.org/a|b", "https://example.org/a|b"},
      {"https://example.org/<a>", "https://example.org/<a>"},
      {"https://example.org/^x^", "https://example.org/^x^"},
      {"https://example.org/?q=%PATH%&r=%OS", "https://example.org/?q=%PATH%&r=%OS"},
      {"https://example.org/100%", "https://example.org/100%"},
      {"https://example.org/%%cd:~,%", "https://example.org/%%cd:~,%"},
      {"https://example.org/?q=\"&calc.exe&\"", "https://example.org/?q=%22&calc.exe&%22"},
      {"https://example.org/\r\nx\x7F", "https://example.org/%0D%0Ax%7F"},
      {"https://example.org/?a=%PATH^%&b=^%OS^%", "https://example.org/?a=%PATH^%&b=^%OS^%"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.address);
    const std::vector<std::string> args = interpreter_start_args(c.address);
    // Six fixed words, then the address. /d skips AutoRun commands, /e:on enables the extensions
    // that provide the :~ substring form, and /v:off keeps ! from being expanded.
    ASSERT_EQ(args.size(), 7u);
    EXPECT_EQ((std::vector<std::string>(args.begin(), args.begin() + 6)),
              (std::vector<std::string>{"/d", "/e:on", "/v:off", "/c", "start", "\"\""}));
    // Rebuilds what cmd reads after /c: start, the empty title and the address, which become words
    // 0, 1 and 2.
    const CmdReading reading = read_like_cmd("start \"\" " + args[6], env);
    EXPECT_FALSE(reading.operator_seen);
    ASSERT_EQ(reading.words.size(), 3u);
    EXPECT_EQ(reading.words[1], "\"\"");
    const std::string& last = reading.words[2];
    ASSERT_TRUE(last.size() >= 2 && last.front() == '"' && last.back() == '"') << last;
    // Only the surrounding quotes are removed; the text inside must match the expected address
    // byte for byte.
    EXPECT_EQ(last.substr(1, last.size() - 2), c.arrives);
  }
}

TEST(InterpreterStart, CommandIsNotWaitedForAndItsLineIsVerbatim) {
  const Command command = interpreter_start_command("https://example.org/?tv=1&app=desktop");
  EXPECT_EQ(command.program, "cmd");
  EXPECT_FALSE(command.wait_for_exit);
  EXPECT_TRUE(command.interpreter);
  // Each % is written as %%cd:~,%, which the expansion modelled above turns back into a single %.
  // The following "&r=1" is therefore never joined to a % to form a reference.
  EXPECT_EQ(quote_for_interpreter("https://example.org/?q=50%&r=1"),
            "\"https://example.org/?q=50%%cd:~,%&r=1\"");
  // The address is placed in the line inside plain quotes, with no backslash escaping added.
  EXPECT_EQ(windows_command_line(command),
            R"(cmd /d /e:on /v:off /c start "" "https://example.org/?tv=1&app=desktop")");
}

// Only a ComSpec that is a full path, a drive with a backslash or a UNC share, is used as it
// stands.
TEST(InterpreterPath, AFullComSpecElseCmdInTheSystemFolder) {
  const std::string system = R"(C:\Windows\system32)";
  EXPECT_EQ(interpreter_path(R"(D:\Shells\cmd.exe)", system), R"(D:\Shells\cmd.exe)");
  EXPECT_EQ(interpreter_path(R"(\\server\share\cmd.exe)", system), R"(\\server\share\cmd.exe)");
  // Unset, empty or relative: a relative one would be looked up from the current folder.
  for (const std::optional<std::string>& comspec :
       {std::optional<std::string>(), std::optional<std::string>(""),
        std::optional<std::string>("cmd.exe"), std::optional<std::string>(R"(tools\cmd.exe)"),
        std::optional<std::string>("C:cmd.exe")}) {
    // Every other value falls back to cmd.exe in the given system folder; "C:cmd.exe" would be
    // relative to the current folder of drive C.
    EXPECT_EQ(interpreter_path(comspec, system), R"(C:\Windows\system32\cmd.exe)")
        << comspec.value_or("(unset)");
  }
  // A trailing separator on the system folder is not doubled.
  EXPECT_EQ(interpreter_path(std::nullopt, R"(C:\Windows\system32\)"),
            R"(C:\Windows\system32\cmd.exe)");
}

// Files the system would hand to the command interpreter, by the name it opens them by.
TEST(IsBatchFile, BatchAndCmdFilesInAnyCaseAndSpelling) {
  const struct {
    std::string_view path;
    bool batch;
  } cases[] = {
      {R"(C:\Tools\launch.bat)", true},
      {R"(C:\Tools\launch.CMD)", true},
      {"launch.Bat", true},
      {"D:/tools/x.cmd", true},
      {R"(C:\Tools\launch.bat.)", true},  // trailing dots and blanks are dropped
      {R"(C:\Tools\launch.bat . )", true},
      {R"(C:\Tools\launch.bat::$DATA)", true},  // a stream of the file
      {"C:launch.bat", true},
      {R"(C:\Tools\launch.batch)", true},
      {R"(C:\Tools\launch.cmdx)", true},
      {R"(C:\Tools\launch.exe)", false},
      {R"(C:\Tools\launch.bat.exe)", false},
      {R"(C:\Tools\bat)", false},
      {R"(C:\Tools.bat\launch)", false},
      {R"(C:\Tools\.ba)", false},
      {R"(C:\Tools\launch.ba)", false},
      {"", false},
  };
  // The table expects a name to count when its last extension begins with bat or cmd in any case,
  // once trailing dots and blanks and a :: stream suffix are dropped. A folder named .bat, or the
  // shorter .ba, does not count.
  for (const auto& c : cases) {
    EXPECT_EQ(is_batch_file(core::Platform::Windows, c.path), c.batch) << c.path;
    // Elsewhere a name is just a name.
    EXPECT_FALSE(is_batch_file(core::Platform::Linux, c.path)) << c.path;
    EXPECT_FALSE(is_batch_file(core::Platform::MacOS, c.path)) << c.path;
  }
}

TEST(WindowsCommandLine, OtherProgramsGetTheCRuntimeQuoting) {
  // C runtime rules: an argument is quoted only when it is empty or holds a space or tab.
  // Backslashes are doubled only where a quote follows, including the closing quote that quoting
  // adds, and an inner quote becomes \". Example: a\\"b c has two backslashes before a quote,
  // giving "a\\\\\"b c".
  const std::vector<std::pair<std::string, std::string>> cases = {
      {"plain", "plain"},
      {"", R"("")"},
      {"a b", R"("a b")"},
      {R"(C:\no\spaces)", R"(C:\no\spaces)"},
      {R"(C:\trailing\)", R"(C:\trailing\)"},  // no quote follows: plain text
      {R"(C:\dir with space\)", R"("C:\dir with space\\")"},
      {R"(C:\dir with space\\)", R"("C:\dir with space\\\\")"},
      {R"(say "hi")", R"("say \"hi\"")"},
      {R"(a\"b)", R"("a\\\"b")"},
      {R"(a\\"b c)", R"("a\\\\\"b c")"},
      {R"(")", R"("\"")"},
      {"tab\there", "\"tab\there\""},
      {"a&b|c<d>e^f%PATH%", "a&b|c<d>e^f%PATH%"},  // no interpreter reads this line
      {"Gr\u00fc\u00dfe \u6771\u4eac", "\"Gr\u00fc\u00dfe \u6771\u4eac\""},
  };
  for (const auto& [arg, quoted] : cases) EXPECT_EQ(quote_windows_argument(arg), quoted) << arg;

  // The program is quoted because it has a space. The --app argument has & but no blank, so it
  // stays bare, and the profile path is quoted whole.
  const Command browser{.program = R"(C:\Program Files\Microsoft\Edge\Application\msedge.exe)",
                        .args = {"--app=https://example.org/?a=1&b=2",
                                 R"(--user-data-dir=C:\Users\A B\Ombrevale\browser-profile)"},
                        .wait_for_exit = true};
  EXPECT_EQ(
      windows_command_line(browser),
      R"("C:\Program Files\Microsoft\Edge\Application\msedge.exe" --app=https://example.org/?a=1&b=2 )"
      R"("--user-data-dir=C:\Users\A B\Ombrevale\browser-profile")");
  // An empty argument still takes its place as a pair of quotes.
  EXPECT_EQ(windows_command_line(Command{.program = "msedge", .args = {"", "x y", "z"}}),
            R"(msedge "" "x y" z)");
}

TEST(WindowsCommandLine, TheProgramIsTheFirstWordWhichKnowsNoEscapes) {
  // The first word ends at the next quote, so backslashes before it stay as they are.
  EXPECT_EQ(windows_command_line(Command{.program = R"(C:\dir with space\)", .args = {"a"}}),
            R"("C:\dir with space\" a)");
  // A program with no blank stays bare, trailing backslash included.
  EXPECT_EQ(windows_command_line(Command{.program = R"(C:\Tools\)"}), R"(C:\Tools\)");
  EXPECT_EQ(windows_command_line(Command{.program = ""}), R"("")");
  // What no command line can carry.
  using namespace std::string_literals;
  // The first word has no escape for a quote, so a program holding one yields no line.
  EXPECT_EQ(windows_command_line(Command{.program = R"(say"hi)"}), std::nullopt);
  // A NUL cannot be carried in a command line; it is refused in the program, in an argument, and
  // for the interpreter too.
  EXPECT_EQ(windows_command_line(Command{.program = "prog\0x"s}), std::nullopt);
  EXPECT_EQ(windows_command_line(Command{.program = "prog", .args = {"ok", "a\0b"s}}),
            std::nullopt);
  EXPECT_EQ(
      windows_command_line(Command{.program = "cmd", .args = {"/c", "a\0b"s}, .interpreter = true}),
      std::nullopt);
}

}  // namespace
}  // namespace omb_desktop::process
