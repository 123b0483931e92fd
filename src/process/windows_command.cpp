#include "process/windows_command.h"

#include <fmt/format.h>

namespace omb_desktop::process {

std::string quote_for_interpreter(std::string_view address) {
  std::string out = "\"";
  for (const char c : address) {
    const auto byte = static_cast<unsigned char>(c);
    if (c == '%') {
      out += "%%cd:~,%";
    } else if (c == '"' || byte < 0x20 || byte == 0x7F) {
      // Percent-encoded, and that "%" in turn kept from expanding.
      out += fmt::format("%%cd:~,%{:02X}", byte);
    } else {
      out.push_back(c);
    }
  }
  out.push_back('"');
  return out;
}

std::vector<std::string> interpreter_start_args(std::string_view address) {
  return {"/d", "/e:on", "/v:off", "/c", "start", "\"\"", quote_for_interpreter(address)};
}

Command interpreter_start_command(std::string_view address) {
  return Command{.program = "cmd",
                 .args = interpreter_start_args(address),
                 .wait_for_exit = false,
                 .verbatim_args = true};
}

std::string quote_windows_argument(std::string_view arg) {
  if (!arg.empty() && arg.find_first_of(" \t\n\v\"") == std::string_view::npos) {
    return std::string(arg);
  }
  std::string out = "\"";
  std::size_t backslashes = 0;
  for (const char c : arg) {
    if (c == '\\') {
      ++backslashes;
      continue;
    }
    // Backslashes are plain text unless a quote follows them: then each is doubled and
    // the quote itself escaped.
    out.append(c == '"' ? backslashes * 2 + 1 : backslashes, '\\');
    backslashes = 0;
    out.push_back(c);
  }
  // Before the closing quote, backslashes are doubled so they do not escape it.
  out.append(backslashes * 2, '\\');
  out.push_back('"');
  return out;
}

std::string windows_command_line(const Command& command) {
  std::string line = quote_windows_argument(command.program);
  for (const std::string& arg : command.args) {
    line.push_back(' ');
    line += command.verbatim_args ? arg : quote_windows_argument(arg);
  }
  return line;
}

}  // namespace omb_desktop::process
