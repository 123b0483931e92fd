/*
 * Platform-independent parts of delivering a text: the two choices of where it goes, made from the
 * subsystem and stream kinds that a platform file measures, the content of a message box, and the
 * stream writer that every platform's deliver ends in.
 */
#include "app/front.h"

#include <cerrno>
#include <cstdio>

namespace omb_desktop::app {

namespace {

// The program's name as Windows users meet it: the Start-menu entry, the installed product.
constexpr std::string_view kProductName = "Ombrevale";

}  // namespace

Destination destination(Subsystem subsystem, StreamKind stream) {
  if (subsystem == Subsystem::Console || stream == StreamKind::FileOrPipe) {
    return Destination::Stream;
  }
  return Destination::MessageBox;
}

bool needs_own_console(Subsystem subsystem, StreamKind input, StreamKind output) {
  return subsystem == Subsystem::Windowed && input != StreamKind::FileOrPipe &&
         output != StreamKind::FileOrPipe;
}

MessageBoxContent message_box_content(Channel channel, std::string_view text) {
  // Drops at most one final line feed, so "Done\n\n" shows as "Done\n".
  if (text.ends_with('\n')) text.remove_suffix(1);
  return MessageBoxContent{
      .title = std::string(kProductName),
      .text = std::string(text),
      .icon = channel == Channel::Output ? MessageIcon::Information : MessageIcon::Error,
  };
}

std::expected<void, std::error_code> write_stream(Channel channel, std::string_view text) {
  std::FILE* stream = channel == Channel::Output ? stdout : stderr;
  // Cleared so that a failure that sets no errno is reported as EIO, not as a code left by an
  // earlier call.
  errno = 0;
  if (std::fwrite(text.data(), 1, text.size(), stream) != text.size() || std::fflush(stream) != 0) {
    return std::unexpected(std::error_code(errno != 0 ? errno : EIO, std::system_category()));
  }
  return {};
}

}  // namespace omb_desktop::app
