#pragma once
// Why the terminal browser could not run or had to stop.
#include "client/client_error.h"
#include "core/error.h"

#include <string>
#include <string_view>
#include <system_error>
#include <vector>

namespace omb_desktop::tui {

struct TuiError {
  enum class Kind {
    Client,    // the catalogue client could not be built
    Terminal,  // reading standard input or writing a frame failed
  };

  Kind kind = Kind::Terminal;
  client::ClientError client{};  // Client
  std::string_view direction{};  // Terminal: "input" or "output"
  std::error_code os_error{};    // Terminal

  [[nodiscard]] static TuiError from_client(client::ClientError error);
  [[nodiscard]] static TuiError terminal_input(std::error_code error);
  [[nodiscard]] static TuiError terminal_output(std::error_code error);

  // A client failure reads as the client's own error; a terminal failure names the
  // direction and the system's reason.
  [[nodiscard]] std::string message() const;
  [[nodiscard]] std::vector<std::string> causes() const;
};

}  // namespace omb_desktop::tui
