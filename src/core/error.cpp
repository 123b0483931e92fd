#include "core/error.h"

#include "core/terminal_text.h"

#include <cerrno>

#include <fmt/format.h>

#include <string_view>

namespace omb_desktop::core {

std::vector<std::string> Cause::chain() const {
  std::vector<std::string> out;
  out.reserve(causes.size() + 1);
  out.push_back(message);
  out.insert(out.end(), causes.begin(), causes.end());
  return out;
}

std::string os_message(std::error_code code) {
  return code.message();
}

Cause os_cause(std::error_code code) {
  return Cause{os_message(code), {}};
}

std::error_code last_os_error() {
  return {errno, std::system_category()};
}

Cause os_cause_from_errno(int err) {
  return os_cause(std::error_code(err, std::system_category()));
}

namespace {

// Appends `text`, putting `indent` before every line after the first. Messages carry
// what came from outside (settings values, addresses, answers): each line is written as
// the terminal browser writes its texts, so nothing in it acts on the terminal.
void append_indented(std::string& out, std::string_view text, std::string_view indent) {
  std::size_t start = 0;
  while (true) {
    std::size_t nl = text.find('\n', start);
    out.append(replace_control_characters(
        text.substr(start, nl == std::string_view::npos ? std::string_view::npos : nl - start)));
    if (nl == std::string_view::npos) break;
    out.push_back('\n');
    out.append(indent);
    start = nl + 1;
  }
}

}  // namespace

std::string format_report(const Error& error) {
  std::string out = "Error: ";
  append_indented(out, error.message, "");
  if (!error.causes.empty()) {
    out += "\n\nCaused by:";
    if (error.causes.size() == 1) {
      out += "\n    ";
      append_indented(out, error.causes.front(), "    ");
    } else {
      for (std::size_t i = 0; i < error.causes.size(); ++i) {
        out += fmt::format("\n{:>5}: ", i);
        append_indented(out, error.causes[i], "       ");
      }
    }
  }
  out += '\n';
  return out;
}

}  // namespace omb_desktop::core
