#pragma once
// A small command-line parser for programs whose options are all long options, driven
// by a table. It writes the help and version texts and the usage errors itself, in the
// layout people know from common Unix tools: "error: ...", the usage line and a hint.
#include <array>
#include <cstdint>
#include <expected>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <variant>
#include <vector>

namespace omb_desktop::cli {

enum class ValueKind {
  Flag,    // takes no value
  Text,    // any valid UTF-8 text, kept exactly as typed
  Path,    // a native path: any bytes
  UInt32,  // a whole number from 0 to 4294967295
};

// Why a Text value cannot be taken, or none when it can.
using ValueCheck = std::optional<std::string_view> (*)(std::string_view value);

struct OptionSpec {
  std::string_view name;        // without the leading "--"
  std::string_view value_name;  // shown as <VALUE_NAME>; empty for flags
  ValueKind kind;
  std::string_view help;
  // For Text: a value it refuses is a usage error, "invalid value '{}' for '{}': {}"
  // with its reason, as a number out of range is.
  ValueCheck check = nullptr;
};

// The options every command has, which the parser answers itself after the command's own
// options: each prints a text and ends the program with status 0.
struct StandardOption {
  enum class Action { Help, Version };
  std::string_view short_name;  // without the leading "-"
  std::string_view name;        // without the leading "--"
  std::string_view help;
  Action action;
};

inline constexpr std::array<StandardOption, 2> kStandardOptions = {{
    {"h", "help", "Print help", StandardOption::Action::Help},
    {"V", "version", "Print version", StandardOption::Action::Version},
}};

struct CommandSpec {
  std::string_view name;
  std::string_view version;
  std::string_view about;
  std::span<const OptionSpec> options;
};

// The value given to one option: true for a flag, the text for Text and Path, the number
// for UInt32.
using Value = std::variant<bool, std::string, std::uint32_t>;

// One entry per option of the command, in table order; empty when the option was not given.
using Matches = std::vector<std::optional<Value>>;

// The parse ended the program: help or version (status 0, text for standard output) or
// a usage error (status 2, text for standard error).
struct Exit {
  int status = 0;
  std::string out;
  std::string err;
};

[[nodiscard]] std::expected<Matches, Exit> parse(const CommandSpec& spec,
                                                 std::span<const std::string_view> args);

[[nodiscard]] std::string render_help(const CommandSpec& spec);
[[nodiscard]] std::string render_version(const CommandSpec& spec);

}  // namespace omb_desktop::cli
