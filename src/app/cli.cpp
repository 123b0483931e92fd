#include "app/cli.h"

#include "config/default_site.h"
#include "config/profile_id.h"
#include "core/path.h"
#include "core/utf8.h"
#include "core/version.h"

#include <array>
#include <variant>

namespace omb_desktop::app {

namespace {

using cli::OptionSpec;
using cli::ValueKind;

// Where each option's value goes in the record.
using Binding =
    std::variant<bool Cli::*, std::optional<std::string> Cli::*,
                 std::optional<std::uint32_t> Cli::*, std::optional<std::filesystem::path> Cli::*>;

struct Row {
  OptionSpec spec;
  Binding binding;
};

// The --url help names the default site, which the build fixes.
struct UrlHelp {
  static constexpr auto text = [] {
    constexpr std::string_view head = "Override base site URL (defaults to ";
    constexpr std::string_view tail = ")";
    std::array<char, head.size() + config::kDefaultSiteUrl.size() + tail.size()> out{};
    std::size_t i = 0;
    for (char c : head) out[i++] = c;
    for (char c : config::kDefaultSiteUrl) out[i++] = c;
    for (char c : tail) out[i++] = c;
    return out;
  }();
  static constexpr std::string_view view{text.data(), text.size()};
};

// --profile takes an identifier, trimmed, or a blank value, which removes the profile.
std::optional<std::string_view> profile_problem(std::string_view value) {
  const std::string_view id = core::trim(value);
  if (id.empty()) return std::nullopt;
  return config::profile_id_problem(id);
}

const std::array<Row, 11> kRows = {{
    {{"tui", "", ValueKind::Flag, "Launch the interactive native Terminal UI over /api/v1"},
     &Cli::tui},
    {{"tv", "", ValueKind::Flag, "Open the site in TV mode (?tv=1&app=desktop)"}, &Cli::tv},
    {{"profile", "PROFILE", ValueKind::Text,
      "Profile ID to pass via ?profile=<id> (persisted in desktop.json)", profile_problem},
     &Cli::profile},
    {{"url", "URL", ValueKind::Text, UrlHelp::view}, &Cli::url},
    {{"width", "WIDTH", ValueKind::UInt32, "Override desktop window width in pixels"}, &Cli::width},
    {{"height", "HEIGHT", ValueKind::UInt32, "Override desktop window height in pixels"},
     &Cli::height},
    {{"new-window", "", ValueKind::Flag, "Allow multiple desktop window instances on Linux"},
     &Cli::new_window},
    {{"config", "CONFIG", ValueKind::Path, "Override desktop.json config file path"}, &Cli::config},
    {{"print-url", "", ValueKind::Flag, "Print the resolved launch URL and exit"}, &Cli::print_url},
    {{"energy", "", ValueKind::Flag, "Probe hardware energy counters and exit"}, &Cli::energy},
    {{"interactive", "", ValueKind::Flag,
      "With --tui: act on every key at once and fill the terminal"},
     &Cli::interactive},
}};

const std::array<OptionSpec, kRows.size()> kSpecs = [] {
  std::array<OptionSpec, kRows.size()> specs{};
  for (std::size_t i = 0; i < kRows.size(); ++i) specs[i] = kRows[i].spec;
  return specs;
}();

constexpr cli::CommandSpec kCommand{core::kProgramName, core::kVersion,
                                    "Ombrevale dedicated desktop window, native terminal browser "
                                    "(--tui), and hardware energy meter",
                                    kSpecs};

void bind(Cli& out, const Binding& binding, const cli::Value& value) {
  std::visit(
      [&](auto member) {
        using Member = std::remove_cvref_t<decltype(out.*member)>;
        if constexpr (std::is_same_v<Member, bool>) {
          out.*member = std::get<bool>(value);
        } else if constexpr (std::is_same_v<Member, std::optional<std::uint32_t>>) {
          out.*member = std::get<std::uint32_t>(value);
        } else if constexpr (std::is_same_v<Member, std::optional<std::filesystem::path>>) {
          out.*member = core::path_from_native_bytes(std::get<std::string>(value));
        } else {
          out.*member = typename Member::value_type(std::get<std::string>(value));
        }
      },
      binding);
}

}  // namespace

const cli::CommandSpec& command_spec() {
  return kCommand;
}

std::expected<Cli, cli::Exit> parse_cli(std::span<const std::string_view> args) {
  auto matches = cli::parse(kCommand, args);
  if (!matches) return std::unexpected(std::move(matches.error()));
  Cli out;
  for (std::size_t i = 0; i < kRows.size(); ++i) {
    if ((*matches)[i]) bind(out, kRows[i].binding, *(*matches)[i]);
  }
  return out;
}

}  // namespace omb_desktop::app
