#pragma once
// Every failure of starting an outside program, each kind with one fixed message.
#include "core/error.h"

#include <string>
#include <system_error>
#include <vector>

namespace omb_desktop::process {

struct ProcessError {
  enum class Kind {
    Spawn,          // the program could not be started
    NotWebAddress,  // an address handed to the default browser that is not http(s)
    BatchFile,      // Windows: the program found is a batch file, never started
  };

  Kind kind = Kind::Spawn;
  std::string program{};       // Spawn, BatchFile: the program as written
  std::string address{};       // NotWebAddress
  std::error_code os_error{};  // Spawn

  [[nodiscard]] static ProcessError spawn(std::string program, std::error_code error);
  [[nodiscard]] static ProcessError not_web_address(std::string address);
  [[nodiscard]] static ProcessError batch_file(std::string program);

  [[nodiscard]] std::string message() const;
  [[nodiscard]] std::vector<std::string> causes() const;
};

}  // namespace omb_desktop::process
