#pragma once
// What the command line prints, byte for byte: checked against the parser in-process
// and against the real program on every platform.
#include <string>
#include <string_view>
#include <vector>

namespace omb_desktop::app::expected {

inline constexpr std::string_view kHelp =
    "Ombrevale dedicated desktop window, native terminal browser (--tui), and hardware "
    "energy meter\n"
    "\n"
    "Usage: omb-desktop [OPTIONS]\n"
    "\n"
    "Options:\n"
    "      --tui                Launch the interactive native Terminal UI over /api/v1\n"
    "      --tv                 Open the site in TV mode (?tv=1&app=desktop)\n"
    "      --profile <PROFILE>  Profile ID to pass via ?profile=<id> (persisted in "
    "desktop.json)\n"
    "      --url <URL>          Override base site URL (defaults to "
    "https://ombrevale.org)\n"
    "      --width <WIDTH>      Override desktop window width in pixels\n"
    "      --height <HEIGHT>    Override desktop window height in pixels\n"
    "      --new-window         Allow multiple desktop window instances on Linux\n"
    "      --config <CONFIG>    Override desktop.json config file path\n"
    "      --print-url          Print the resolved launch URL and exit\n"
    "      --energy             Probe hardware energy counters and exit\n"
    "      --interactive        With --tui: act on every key at once and fill the terminal\n"
    "  -h, --help               Print help\n"
    "  -V, --version            Print version\n";

inline constexpr std::string_view kVersion = "omb-desktop 0.14.0\n";

// What follows the first lines of every usage error.
inline constexpr std::string_view kUsageTail =
    "\nUsage: omb-desktop [OPTIONS]\n\nFor more information, try '--help'.\n";

struct UsageError {
  std::vector<std::string_view> args;
  std::string first_lines;
  // Bytes that no Windows command line can hold (WTF-8 is what it holds), so only POSIX
  // systems can pass them to the program.
  bool posix_only = false;
};

inline const std::vector<UsageError> kUsageErrors = {
    {{"--tuii"},
     "error: unexpected argument '--tuii' found\n\n  tip: a similar argument exists: '--tui'\n"},
    {{"--energi"},
     "error: unexpected argument '--energi' found\n\n  tip: a similar argument exists: "
     "'--energy'\n"},
    {{"--print-ur"},
     "error: unexpected argument '--print-ur' found\n\n  tip: a similar argument exists: "
     "'--print-url'\n"},
    {{"--zzzzzzzz"}, "error: unexpected argument '--zzzzzzzz' found\n"},
    {{"extra"}, "error: unexpected argument 'extra' found\n"},
    {{"-x"}, "error: unexpected argument '-x' found\n"},
    {{"--", "--tui"}, "error: unexpected argument '--tui' found\n"},
    {{"--width", "4294967296"},
     "error: invalid value '4294967296' for '--width <WIDTH>': number too large to fit in "
     "target type\n"},
    {{"--height=-1"},
     "error: invalid value '-1' for '--height <HEIGHT>': invalid digit found in string\n"},
    {{"--width="},
     "error: invalid value '' for '--width <WIDTH>': cannot parse integer from empty string\n"},
    {{"--profile"}, "error: a value is required for '--profile <PROFILE>' but none was supplied\n"},
    {{"--url", "--tui"}, "error: a value is required for '--url <URL>' but none was supplied\n"},
    {{"--tui", "--tui"}, "error: the argument '--tui' cannot be used multiple times\n"},
    {{"--url", "a", "--url", "b"},
     "error: the argument '--url <URL>' cannot be used multiple times\n"},
    {{"--tui=true"}, "error: unexpected value 'true' for '--tui' found; no more were expected\n"},
    // What was typed is shown without its controls, as in every report.
    {{"--\x1b]0;x\x07"}, "error: unexpected argument '--\uFFFD]0;x\uFFFD' found\n"},
    {{"--profile", "\xFF"}, "error: invalid UTF-8 was detected in one or more arguments\n", true},
    // A profile identifier no request may carry; what was typed is shown without its
    // controls. A blank value is no identifier: it removes the profile.
    {{"--profile", " kid; admin=1 "},
     "error: invalid value ' kid; admin=1 ' for '--profile <PROFILE>': a profile id cannot hold "
     "';' or ','\n"},
    {{"--profile=kid\x1b]0;x\x07"},
     "error: invalid value 'kid\uFFFD]0;x\uFFFD' for '--profile <PROFILE>': a profile id cannot "
     "hold control characters\n"},
    {{"--profile", "kid 1"},
     "error: invalid value 'kid 1' for '--profile <PROFILE>': a profile id cannot hold white "
     "space\n"},
    // A text value that is not valid Unicode: here bytes that are not UTF-8, which is how
    // an unpaired surrogate of a Windows command line reaches the parser (as WTF-8).
    {{"--url", "\xED\xA0\x80"}, "error: invalid UTF-8 was detected in one or more arguments\n"},
};

}  // namespace omb_desktop::app::expected
