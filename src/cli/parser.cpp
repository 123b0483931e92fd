/*
 * Parses a command line against a table of long options, checks each value, and writes the help,
 * version and usage-error texts. parse walks the arguments once and fills a Matches vector indexed
 * by table position. The first problem stops the walk and returns an Exit from usage_error, with
 * status 2 and the message on err. A help or version option stops it with status 0 and the text
 * from render_help or render_version. A "--" switches off option handling, and every argument
 * after it is refused, since commands take no positionals.
 */
#include "cli/parser.h"

#include "cli/similar.h"
#include "core/terminal_text.h"
#include "core/utf8.h"

#include <fmt/format.h>

#include <algorithm>

namespace omb_desktop::cli {

namespace {

using core::is_valid_utf8;

// What was typed, for messages on standard error: invalid UTF-8 and controls shown with
// replacement characters, as every text the program writes to a terminal.
std::string printable(std::string_view s) {
  return core::replace_control_characters(s);
}

// "--name" for flags, "--name <VALUE>" for options with a value.
std::string display(const OptionSpec& o) {
  if (o.kind == ValueKind::Flag) return fmt::format("--{}", o.name);
  return fmt::format("--{} <{}>", o.name, o.value_name);
}

std::string usage_line(const CommandSpec& spec) {
  return fmt::format("Usage: {} [OPTIONS]", spec.name);
}

// The message, then a tip naming a similar long option when one was found, then the usage line and
// a pointer to --help.
Exit usage_error(const CommandSpec& spec, std::string_view message,
                 std::optional<std::string_view> similar = std::nullopt) {
  std::string err = fmt::format("error: {}\n", message);
  if (similar) err += fmt::format("\n  tip: a similar argument exists: '--{}'\n", *similar);
  err += fmt::format("\n{}\n\nFor more information, try '--help'.\n", usage_line(spec));
  return Exit{2, {}, std::move(err)};
}

// Why a text is not a whole number from 0 to 4294967295.
std::optional<std::string_view> uint32_problem(std::string_view text, std::uint32_t& out) {
  // Leading zeros are accepted; a sign, a blank or any other character is an invalid digit.
  if (text.empty()) return "cannot parse integer from empty string";
  std::uint64_t value = 0;
  bool too_large = false;
  for (char c : text) {
    if (c < '0' || c > '9') return "invalid digit found in string";
    // Once the value passes 4294967295 it stops growing, so the 64-bit sum cannot overflow on long
    // input. The scan still goes on, so a later bad character is reported first: "4294967296x"
    // gives the invalid-digit reason and "4294967296" gives the too-large one.
    if (!too_large) {
      value = value * 10 + static_cast<std::uint64_t>(c - '0');
      if (value > 0xFFFFFFFFu) too_large = true;
    }
  }
  if (too_large) return "number too large to fit in target type";
  out = static_cast<std::uint32_t>(value);
  return std::nullopt;
}

// The standard option `arg` names ("-h" or "--help", say), if any.
const StandardOption* standard_option(std::string_view arg) {
  // The short form matches only "-" followed by exactly the short name, so "-h" matches but "-hV"
  // and "--h" do not.
  for (const auto& o : kStandardOptions) {
    if ((arg.size() == o.short_name.size() + 1 && arg.starts_with('-') &&
         arg.substr(1) == o.short_name) ||
        (arg.starts_with("--") && arg.substr(2) == o.name)) {
      return &o;
    }
  }
  return nullptr;
}

}  // namespace

std::string render_version(const CommandSpec& spec) {
  return fmt::format("{} {}\n", spec.name, spec.version);
}

std::string render_help(const CommandSpec& spec) {
  struct Line {
    std::string left;
    std::string_view help;
  };
  std::vector<Line> lines;
  // The six blanks match the width of "  -h, ", so the "--" of table options lines up with that of
  // the standard ones.
  for (const auto& o : spec.options) lines.push_back({"      " + display(o), o.help});
  for (const auto& o : kStandardOptions) {
    lines.push_back({fmt::format("  -{}, --{}", o.short_name, o.name), o.help});
  }
  std::size_t width = 0;
  for (const auto& l : lines) width = std::max(width, l.left.size());

  std::string out = fmt::format("{}\n\n{}\n\nOptions:\n", spec.about, usage_line(spec));
  for (const auto& l : lines) {
    // Every help text starts two blanks after the widest left column.
    out += fmt::format("{:<{}}  {}\n", l.left, width, l.help);
  }
  return out;
}

std::expected<Matches, Exit> parse(const CommandSpec& spec,
                                   std::span<const std::string_view> args) {
  // There is one empty slot per table option; standard options need no slot because they end the
  // parse.
  Matches matches(spec.options.size());
  std::vector<std::string_view> names;
  for (const auto& o : spec.options) names.push_back(o.name);
  // Standard names are candidates only for the typo tip; they are matched separately by
  // standard_option.
  for (const auto& o : kStandardOptions) names.push_back(o.name);

  bool only_positionals = false;
  for (std::size_t i = 0; i < args.size(); ++i) {
    const std::string_view arg = args[i];
    // Only the first "--" is special; a second one is an ordinary argument and is refused below.
    if (!only_positionals && arg == "--") {
      only_positionals = true;
      continue;
    }
    const bool is_long = !only_positionals && arg.starts_with("--");
    if (!only_positionals) {
      // Standard options are answered as soon as they are reached, so an error in an earlier
      // argument wins over a later "-h".
      if (const StandardOption* standard = standard_option(arg)) {
        return std::unexpected(Exit{0,
                                    standard->action == StandardOption::Action::Help
                                        ? render_help(spec)
                                        : render_version(spec),
                                    {}});
      }
    }
    // Anything that is not a long option is refused, including "-x", bare words and every argument
    // after "--".
    if (!is_long) {
      return std::unexpected(
          usage_error(spec, fmt::format("unexpected argument '{}' found", printable(arg))));
    }

    std::string_view name = arg.substr(2);
    std::optional<std::string_view> attached;
    // The split is at the first '=', so "--name=a=b" gives the value "a=b" and "--name=" gives an
    // empty value.
    if (auto eq = name.find('='); eq != std::string_view::npos) {
      attached = name.substr(eq + 1);
      name = name.substr(0, eq);
    }
    auto it = std::find_if(spec.options.begin(), spec.options.end(),
                           [&](const OptionSpec& o) { return o.name == name; });
    if (it == spec.options.end()) {
      return std::unexpected(
          usage_error(spec, fmt::format("unexpected argument '{}' found", printable(arg)),
                      most_similar(name, names)));
    }
    const OptionSpec& option = *it;
    const auto index = static_cast<std::size_t>(it - spec.options.begin());
    // A repeated option is refused even when it has the same value.
    if (matches[index].has_value()) {
      return std::unexpected(usage_error(
          spec, fmt::format("the argument '{}' cannot be used multiple times", display(option))));
    }

    if (option.kind == ValueKind::Flag) {
      // "--flag=" counts as an attached value too and is refused.
      if (attached) {
        return std::unexpected(usage_error(
            spec, fmt::format("unexpected value '{}' for '{}' found; no more were expected",
                              printable(*attached), display(option))));
      }
      matches[index] = Value{true};
      continue;
    }

    std::string_view value;
    if (attached) {
      value = *attached;
    } else if (i + 1 < args.size() && !(args[i + 1].size() > 1 && args[i + 1].starts_with('-'))) {
      value = args[++i];
    } else {
      return std::unexpected(usage_error(
          spec,
          fmt::format("a value is required for '{}' but none was supplied", display(option))));
    }

    switch (option.kind) {
      case ValueKind::Text:
        // UTF-8 is checked first, so a check function only ever sees valid text.
        if (!is_valid_utf8(value)) {
          return std::unexpected(
              usage_error(spec, "invalid UTF-8 was detected in one or more arguments"));
        }
        if (option.check != nullptr) {
          if (auto problem = option.check(value)) {
            return std::unexpected(
                usage_error(spec, fmt::format("invalid value '{}' for '{}': {}", printable(value),
                                              display(option), *problem)));
          }
        }
        matches[index] = Value{std::string(value)};
        break;
      // Paths take any bytes, and the option's check is not called for them.
      case ValueKind::Path:
        matches[index] = Value{std::string(value)};
        break;
      case ValueKind::UInt32: {
        std::uint32_t number = 0;
        if (auto problem = uint32_problem(value, number)) {
          return std::unexpected(
              usage_error(spec, fmt::format("invalid value '{}' for '{}': {}", printable(value),
                                            display(option), *problem)));
        }
        matches[index] = Value{number};
        break;
      }
      // Flags were handled before this switch and never reach it.
      case ValueKind::Flag:
        break;
    }
  }
  return matches;
}

}  // namespace omb_desktop::cli
