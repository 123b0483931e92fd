#include "app/front.h"

namespace omb_desktop::app {

// Every program here is a console program: texts go to their streams.
std::expected<void, std::error_code> deliver(Channel channel, std::string_view text) {
  return write_stream(channel, text);
}

void prepare_terminal() noexcept {}

}  // namespace omb_desktop::app
