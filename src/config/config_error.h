#pragma once
#include "core/error.h"

#include <filesystem>
#include <string>
#include <vector>

namespace omb_desktop::config {

// Every failure of the settings module: reading, parsing, writing the settings file, and
// building the launch address from a bad base address.
struct ConfigError {
  enum class Kind { Read, Parse, Write, InvalidUrl };

  Kind kind = Kind::Read;
  std::filesystem::path path{};  // Read, Parse, Write
  std::string url{};             // InvalidUrl
  core::Cause source{};          // the file-system, JSON or address error underneath

  [[nodiscard]] static ConfigError read(std::filesystem::path path, core::Cause source);
  [[nodiscard]] static ConfigError parse(std::filesystem::path path, core::Cause source);
  [[nodiscard]] static ConfigError write(std::filesystem::path path, core::Cause source);
  [[nodiscard]] static ConfigError invalid_url(std::string url, core::Cause source);

  [[nodiscard]] std::string message() const;
  [[nodiscard]] std::vector<std::string> causes() const { return source.chain(); }
};

}  // namespace omb_desktop::config
