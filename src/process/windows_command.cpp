#include "process/windows_command.h"

#include "core/path.h"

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
                 .interpreter = true};
}

std::string interpreter_path(const std::optional<std::string>& comspec,
                             std::string_view system_dir) {
  if (comspec && core::is_absolute_path(core::Platform::Windows, *comspec)) return *comspec;
  std::string path(system_dir);
  if (!path.empty() && path.back() != '\\' && path.back() != '/') path.push_back('\\');
  return path + "cmd.exe";
}

bool is_batch_file(core::Platform platform, std::string_view path) {
  if (platform != core::Platform::Windows) return false;
  // A drive ("C:launch.bat" is launch.bat in that drive's current folder).
  const auto is_letter = [](char c) { return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z'); };
  if (path.size() >= 2 && is_letter(path[0]) && path[1] == ':') path.remove_prefix(2);
  std::string_view name = path.substr(path.find_last_of("\\/") + 1);
  name = name.substr(0, name.find(':'));
  while (!name.empty() && (name.back() == '.' || name.back() == ' ')) name.remove_suffix(1);
  const std::size_t dot = name.rfind('.');
  if (dot == std::string_view::npos) return false;
  std::string extension;
  for (const char c : name.substr(dot, 4)) {
    extension.push_back(c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c);
  }
  return extension == ".bat" || extension == ".cmd";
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

std::optional<std::string> windows_command_line(const Command& command) {
  const auto holds_nul = [](std::string_view text) {
    return text.find('\0') != std::string_view::npos;
  };
  if (holds_nul(command.program) || command.program.find('"') != std::string::npos)
    return std::nullopt;
  // The first word knows no escapes: quotes around it when it is empty or has a blank.
  std::string line =
      command.program.empty() || command.program.find_first_of(" \t") != std::string::npos
          ? "\"" + command.program + "\""
          : command.program;
  for (const std::string& arg : command.args) {
    if (holds_nul(arg)) return std::nullopt;
    line.push_back(' ');
    line += command.interpreter ? arg : quote_windows_argument(arg);
  }
  return line;
}

}  // namespace omb_desktop::process
