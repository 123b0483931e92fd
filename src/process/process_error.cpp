/*
 * Builds each ProcessError kind through a factory that fills only the fields that kind uses. It
 * turns an error into a one-line message plus a chain of causes.
 */
#include "process/process_error.h"

#include <fmt/format.h>

#include <utility>

namespace omb_desktop::process {

ProcessError ProcessError::spawn(std::string program, std::error_code error) {
  ProcessError e{.kind = Kind::Spawn};
  e.program = std::move(program);
  e.os_error = error;
  return e;
}

ProcessError ProcessError::not_web_address(std::string address) {
  ProcessError e{.kind = Kind::NotWebAddress};
  e.address = std::move(address);
  return e;
}

ProcessError ProcessError::batch_file(std::string program) {
  ProcessError e{.kind = Kind::BatchFile};
  e.program = std::move(program);
  return e;
}

// Only Spawn appends the system's text for os_error; the other kinds are self-contained.
std::string ProcessError::message() const {
  switch (kind) {
    case Kind::Spawn:
      return fmt::format("failed to start '{}': {}", program, core::os_message(os_error));
    case Kind::NotWebAddress:
      return fmt::format("refusing to open '{}': not a web address", address);
    case Kind::BatchFile:
      return fmt::format(
          "refusing to start '{}': a batch file would run through the command "
          "interpreter",
          program);
  }
  // Reached only by a Kind value outside the enumerators; it yields an empty message.
  return {};
}

// Only Spawn has causes, taken from the OS error's chain; the refusals carry none.
std::vector<std::string> ProcessError::causes() const {
  switch (kind) {
    case Kind::Spawn:
      return core::os_cause(os_error).chain();
    case Kind::NotWebAddress:
    case Kind::BatchFile:
      return {};
  }
  return {};
}

}  // namespace omb_desktop::process
