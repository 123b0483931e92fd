#include "app/front.h"

#include <cerrno>
#include <cstdio>

namespace omb_desktop::app {

// Every program here is a console program: texts go to their streams.
std::expected<void, std::error_code> deliver(Channel channel, std::string_view text) {
  std::FILE* stream = channel == Channel::Output ? stdout : stderr;
  // Written whole and flushed, so that a full disk or a reader that has gone shows here
  // and not unnoticed at exit.
  errno = 0;
  if (std::fwrite(text.data(), 1, text.size(), stream) != text.size() || std::fflush(stream) != 0) {
    return std::unexpected(std::error_code(errno != 0 ? errno : EIO, std::system_category()));
  }
  return {};
}

void prepare_terminal() noexcept {}

}  // namespace omb_desktop::app
