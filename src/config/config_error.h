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

  Kind kind;
  std::filesystem::path path;  // Read, Parse, Write
  std::string url;             // InvalidUrl
  core::Cause source;          // the file-system, JSON or address error underneath

  [[nodiscard]] std::string message() const;
  [[nodiscard]] std::vector<std::string> causes() const { return source.chain(); }
};

// A path as shown to the user (invalid UTF-8 replaced).
[[nodiscard]] std::string display_path(const std::filesystem::path& path);

}  // namespace omb_desktop::config
