#pragma once
// Windows command lines. A Windows program receives one command line, not a list of
// arguments; most programs split it by the C runtime's rules, but the command interpreter
// `cmd` reads it by rules of its own, in which & | < > ^ % " (and ! with delayed
// expansion) are syntax. The default-browser opener runs through `cmd`, so the address it
// opens is written for those rules.
#include "core/platform.h"
#include "process/command.h"

#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace omb_desktop::process {

// `address` as one literal word of a `cmd` command line: in double quotes, where & | < >
// and ^ are plain text; every "%" written as "%%cd:~,%" (the "%" followed by an expansion
// of nothing), so that no "%name%" can expand; a double quote, and any control character
// that could end the line, percent-encoded, so the quotes cannot be closed early. For a
// web address these encodings name the same resource.
[[nodiscard]] std::string quote_for_interpreter(std::string_view address);

// The arguments of `cmd` that open `address` in the default browser: no AutoRun commands
// (/d), command extensions on (/e:on, which the "%" form above needs), no delayed
// expansion (/v:off), then /c and the built-in start command with an empty window title
// and the quoted address. They are written in the interpreter's syntax (verbatim).
[[nodiscard]] std::vector<std::string> interpreter_start_args(std::string_view address);

// The whole command for that: program "cmd", the interpreter, the arguments above as they
// stand, not waited for.
[[nodiscard]] Command interpreter_start_command(std::string_view address);

// The file the interpreter runs from: %ComSpec% (`comspec`) when it names a full path,
// else cmd.exe in the system folder (`system_dir`). A relative %ComSpec% is not used: it
// would be looked up from the current folder.
[[nodiscard]] std::string interpreter_path(const std::optional<std::string>& comspec,
                                           std::string_view system_dir);

// Whether `path`, the file found for a program, would run through the command
// interpreter: on Windows a batch file, whose name ends in an extension that begins with
// ".bat" or ".cmd" in any case. The system starts such a file as `cmd /c` with the whole
// command line, where every "&" of an address starts another command and "%NAME%"
// expands, so batch files are never started. The name is taken as the system opens it:
// after the last "\" or "/", up to a ":" (a stream of the file), without trailing dots
// and blanks ("x.bat." and "x.BAT " open x.bat); "x.batch" counts too, since the system's
// own test may look at the first four characters of the extension only. Never on other
// platforms.
[[nodiscard]] bool is_batch_file(core::Platform platform, std::string_view path);

// One argument quoted by the C runtime's rules (as CommandLineToArgvW splits it back):
// in double quotes when it is empty or holds a blank, a tab or a quote; inside them a
// quote is escaped with a backslash, and backslashes are doubled where a quote follows.
[[nodiscard]] std::string quote_windows_argument(std::string_view arg);

// The command line CreateProcess receives for `command`: the program as the first word
// (split by the rule for the first word: up to the next blank, or between two quotes, with
// no escapes), then every argument quoted by the C runtime's rules, or, for the
// interpreter, the arguments as they stand. Nothing when no command line carries it: a
// NUL anywhere, or a double quote in the program.
[[nodiscard]] std::optional<std::string> windows_command_line(const Command& command);

}  // namespace omb_desktop::process
