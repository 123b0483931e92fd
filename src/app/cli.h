#pragma once
// The program's command line: the options record and its table.
#include "cli/parser.h"

#include <cstdint>
#include <expected>
#include <filesystem>
#include <optional>
#include <span>
#include <string>
#include <string_view>

namespace omb_desktop::app {

struct Cli {
  bool tui = false;
  bool tv = false;
  std::optional<std::string> profile;
  std::optional<std::string> url;
  std::optional<std::uint32_t> width;
  std::optional<std::uint32_t> height;
  bool new_window = false;
  std::optional<std::filesystem::path> config;
  bool print_url = false;
  bool energy = false;
  bool interactive = false;  // --tui reads keys at once and fills the terminal
};

// The program's command: its name, version, description and option table, which the
// parser, the help, the manual page and the shell completions all read.
[[nodiscard]] const cli::CommandSpec& command_spec();

// Parses the arguments after the program name. Help, version and usage errors come back
// as the text to print and the exit status.
[[nodiscard]] std::expected<Cli, cli::Exit> parse_cli(std::span<const std::string_view> args);

}  // namespace omb_desktop::app
