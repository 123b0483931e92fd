#pragma once
// Handing work to outside programs: site pages to the default browser, streams to a
// local media player. Both start the program detached and return without waiting.
#include "core/platform.h"
#include "process/command.h"
#include "process/process_error.h"

#include <expected>
#include <functional>
#include <optional>
#include <span>
#include <string>
#include <string_view>

namespace omb_desktop::process {

// The address the default-browser opener receives: the serialization of an absolute http
// or https address. Anything else (a file: or other scheme, a local path, a program name)
// is refused with NotWebAddress, because the openers would run or open whatever it names.
[[nodiscard]] std::expected<std::string, ProcessError> web_address(std::string_view address);

// The opener that shows `address` (already checked) in the default browser: xdg-open on
// Linux, open on macOS, the command interpreter's start command on Windows. Not waited for.
[[nodiscard]] Command browser_opener_command(core::Platform platform, std::string_view address);

// Opens `address` in the default browser; returns once the opener has been started.
[[nodiscard]] std::expected<void, ProcessError> open_in_browser(std::string_view address);

struct MediaPlayer {
  std::string_view name;
  std::span<const std::string_view> args;  // placed before the address
};

// mpv, vlc, ffplay, iina: the order in which they are tried.
[[nodiscard]] std::span<const MediaPlayer> media_players();

// The players' names in that order joined by "/" ("mpv/vlc/ffplay/iina"), as the user is
// told which players were looked for.
[[nodiscard]] std::string media_player_names();

// The first installed player (by `is_installed`) with its fixed arguments and the stream
// address last, or nothing when none is installed. Started by its bare name.
//
// When no player is installed by `is_installed` (the search path), the first one that
// `installed_at` finds elsewhere (find_installed_program: the full path it is started by),
// in the same order: a player on the search path always wins over one found only where
// its installer put it.
[[nodiscard]] std::optional<Command> media_player_command(
    std::string_view stream, const std::function<bool(std::string_view)>& is_installed,
    const std::function<std::optional<std::string>(std::string_view)>& installed_at = nullptr);

// Starts the first player found on PATH on `stream`, or else the first found where it was
// installed (find_installed_program, Windows): true when one was started, false when none
// is installed (nothing started), Spawn when the one found could not start. The player
// gets the stream's serialization (href) as the URL parser reads it; a stream that is no
// absolute address is refused with NotWebAddress.
[[nodiscard]] std::expected<bool, ProcessError> spawn_local_media_player(std::string_view stream);

}  // namespace omb_desktop::process
