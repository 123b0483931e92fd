/*
 * Builds TuiError values for a failed catalogue client or a failed terminal read or write, and
 * renders them as a message and a chain of causes, deferring to the client error or to the core
 * helpers for the operating system's reason.
 */
#include "tui/tui_error.h"

#include <fmt/format.h>

namespace omb_desktop::tui {

TuiError TuiError::from_client(client::ClientError error) {
  TuiError e;
  e.kind = Kind::Client;
  e.client = std::move(error);
  return e;
}

TuiError TuiError::terminal_input(std::error_code error) {
  TuiError e;
  e.kind = Kind::Terminal;
  e.direction = "input";
  e.os_error = error;
  return e;
}

TuiError TuiError::terminal_output(std::error_code error) {
  TuiError e;
  e.kind = Kind::Terminal;
  e.direction = "output";
  e.os_error = error;
  return e;
}

std::string TuiError::message() const {
  switch (kind) {
    case Kind::Client:
      return client.message();
    case Kind::Terminal:
      return fmt::format("terminal {} failed: {}", direction, core::os_message(os_error));
  }
  // Reached only for a kind outside the enum's two values, which gives an empty message.
  return {};
}

std::vector<std::string> TuiError::causes() const {
  switch (kind) {
    case Kind::Client:
      return client.causes();
    case Kind::Terminal:
      return core::os_cause(os_error).chain();
  }
  return {};
}

}  // namespace omb_desktop::tui
