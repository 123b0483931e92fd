/*
 * Checks addresses and starts outside programs detached on them. The browser path validates with
 * web_address before choosing a platform opener. The media path parses the stream and walks
 * kMediaPlayers twice, first by the search path and then by installed locations.
 */
#include "process/openers.h"

#include "process/find_in_path.h"
#include "process/installed_programs.h"
#include "process/process.h"
#include "process/windows_command.h"
#include "url/url.h"

#include <array>

namespace omb_desktop::process {

namespace {

constexpr std::array<std::string_view, 2> kMpvArgs = {"--really-quiet", "--force-window=yes"};
constexpr std::array<std::string_view, 1> kVlcArgs = {"--play-and-exit"};
constexpr std::array<std::string_view, 3> kFfplayArgs = {"-loglevel", "quiet", "-autoexit"};

// Array order is the try order for both passes of media_player_command; iina's empty span adds no
// arguments.
constexpr std::array<MediaPlayer, 4> kMediaPlayers = {{
    {"mpv", kMpvArgs},
    {"vlc", kVlcArgs},
    {"ffplay", kFfplayArgs},
    {"iina", {}},
}};

}  // namespace

// The parser's href, not the input, is returned; a parse failure or any non-http(s) scheme gives
// NotWebAddress holding the raw text.
std::expected<std::string, ProcessError> web_address(std::string_view address) {
  auto parsed = url::parse(address);
  if (!parsed || (parsed->scheme() != "http" && parsed->scheme() != "https")) {
    return std::unexpected(ProcessError::not_web_address(std::string(address)));
  }
  return std::string(parsed->href());
}

Command browser_opener_command(core::Platform platform, std::string_view address) {
  switch (platform) {
    case core::Platform::Windows:
      return interpreter_start_command(address);
    case core::Platform::MacOS:
      return Command{.program = "open", .args = {std::string(address)}};
    case core::Platform::Linux:
      // Linux leaves the switch for the shared xdg-open return, as does any value outside the
      // three cases.
      break;
  }
  return Command{.program = "xdg-open", .args = {std::string(address)}};
}

std::expected<void, ProcessError> open_in_browser(std::string_view address) {
  auto checked = web_address(address);
  if (!checked) return std::unexpected(std::move(checked.error()));
  return start_detached(browser_opener_command(core::current_platform(), *checked));
}

std::span<const MediaPlayer> media_players() {
  return kMediaPlayers;
}

std::string media_player_names() {
  std::string names;
  for (const MediaPlayer& player : kMediaPlayers) {
    // The slash goes before every name but the first, so there is no trailing separator.
    if (!names.empty()) names.push_back('/');
    names.append(player.name);
  }
  return names;
}

namespace {

// The argument order is the fixed args, then the stream last; `program` is the bare name or a full
// path.
Command player_command(const MediaPlayer& player, std::string program, std::string_view stream) {
  Command command{.program = std::move(program)};
  for (std::string_view arg : player.args) command.args.emplace_back(arg);
  command.args.emplace_back(stream);
  return command;
}

}  // namespace

std::optional<Command> media_player_command(
    std::string_view stream, const std::function<bool(std::string_view)>& is_installed,
    const std::function<std::optional<std::string>(std::string_view)>& installed_at) {
  // First pass: the first player is_installed accepts is started by its bare name.
  for (const MediaPlayer& player : kMediaPlayers) {
    if (is_installed(player.name)) return player_command(player, std::string(player.name), stream);
  }
  // A null installed_at, the default, skips the second pass entirely.
  if (!installed_at) return std::nullopt;
  for (const MediaPlayer& player : kMediaPlayers) {
    if (auto program = installed_at(player.name))
      return player_command(player, std::move(*program), stream);
  }
  return std::nullopt;
}

std::expected<bool, ProcessError> spawn_local_media_player(std::string_view stream) {
  // The player reads the address as this program's parser wrote it out, never the raw
  // text, which the player's own parser could read as another host.
  const auto parsed = url::parse(stream);
  // A stream the parser rejects starts nothing and reports the raw text.
  if (!parsed) return std::unexpected(ProcessError::not_web_address(std::string(stream)));
  const auto command = media_player_command(
      parsed->href(), [](std::string_view name) { return find_in_path(name).has_value(); },
      [](std::string_view name) { return find_installed_program(name); });
  // No player on either pass is a plain false, not an error.
  if (!command) return false;
  if (auto started = start_detached(*command); !started)
    return std::unexpected(std::move(started.error()));
  return true;
}

}  // namespace omb_desktop::process
