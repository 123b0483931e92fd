// Writes one of the program's manual files, made from its option table, at build time:
//   omb-docgen man|bash|zsh|fish OUTPUT
#include "app/manual.h"

#include <cstdio>
#include <fstream>
#include <optional>
#include <string>
#include <string_view>

namespace {

using omb_desktop::cli::Shell;

// Maps the first argument to the generated text. An unknown kind gives std::nullopt.
std::optional<std::string> document(std::string_view kind) {
  if (kind == "man") return omb_desktop::app::man_page();
  if (kind == "bash") return omb_desktop::app::completion_script(Shell::Bash);
  if (kind == "zsh") return omb_desktop::app::completion_script(Shell::Zsh);
  if (kind == "fish") return omb_desktop::app::completion_script(Shell::Fish);
  return std::nullopt;
}

}  // namespace

int main(int argc, char** argv) {
  // A wrong argument count and an unknown kind both lead to the usage message and exit code 2.
  const std::optional<std::string> text = argc == 3 ? document(argv[1]) : std::nullopt;
  if (!text) {
    std::fputs("usage: omb-docgen man|bash|zsh|fish OUTPUT\n", stderr);
    return 2;
  }
  // Binary mode writes the text byte for byte, with no newline translation.
  std::ofstream out(argv[2], std::ios::binary | std::ios::trunc);
  out << *text;
  // Closing first flushes the buffer, so a failed write shows in the stream state checked next.
  out.close();
  if (!out) {
    std::fprintf(stderr, "omb-docgen: cannot write %s\n", argv[2]);
    return 1;
  }
  return 0;
}
