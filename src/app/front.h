#pragma once
// How the program meets its user. On Windows it is built twice from the same code:
// omb-desktop.exe, a console program for a prompt, and omb-desktopw.exe, a windowed program
// that Windows starts without a console (from a shortcut or Explorer), so that no console
// window stands behind the browser window while the job waits for it. What a job prints
// goes to the standard streams, as ever; the windowed program, which usually has none, shows
// it in a message box instead, unless the stream was redirected to a file or a pipe.
#include <expected>
#include <string>
#include <string_view>
#include <system_error>

namespace omb_desktop::app {

// The kind of executable running: a console program, or a windowed one (Windows' GUI
// subsystem). Everywhere but Windows, always a console program.
enum class Subsystem { Console, Windowed };

// What a standard stream leads to, as far as the choices below care.
enum class StreamKind {
  None,        // no stream, or a handle that leads nowhere
  Device,      // a console, or another character device
  FileOrPipe,  // redirected to a file or a pipe
};

// Where a text goes: standard output (a job's result: help, version, address, energy
// report) or standard error (a usage error, a failed job's report).
enum class Channel { Output, Error };

enum class Destination { Stream, MessageBox };

// The console program writes every text to its stream; the windowed one writes only to a
// stream redirected to a file or a pipe, and shows every other text in a message box.
[[nodiscard]] Destination destination(Subsystem subsystem, StreamKind stream);

// Whether the terminal browser gets a console of its own before it starts: only the
// windowed program, when neither standard input nor standard output was redirected.
[[nodiscard]] bool needs_own_console(Subsystem subsystem, StreamKind input, StreamKind output);

enum class MessageIcon { Information, Error };

struct MessageBoxContent {
  std::string title;
  std::string text;
  MessageIcon icon = MessageIcon::Information;

  friend bool operator==(const MessageBoxContent&, const MessageBoxContent&) = default;
};

// The message box that shows `text` meant for `channel`: titled "Ombrevale", the text as
// printed without its final line feed, an information icon for a result and an error icon
// for standard error's texts.
[[nodiscard]] MessageBoxContent message_box_content(Channel channel, std::string_view text);

// Actors (front.cpp, front_posix.cpp, front_windows.cpp).

// Writes `text` whole to the standard stream of `channel` and flushes it, so that a full
// disk or a reader that has gone shows here and not unnoticed at exit.
[[nodiscard]] std::expected<void, std::error_code> write_stream(Channel channel,
                                                                std::string_view text);

// Delivers `text` where `destination` says for this executable and the stream of
// `channel`: written whole and flushed, or shown in a message box that returns when the user
// closes it. A failed write is returned as the system's error.
[[nodiscard]] std::expected<void, std::error_code> deliver(Channel channel, std::string_view text);

// Before the terminal browser starts: a console of its own for the windowed program when
// `needs_own_console` says so; nothing otherwise.
void prepare_terminal() noexcept;

}  // namespace omb_desktop::app
