#include "config/config_error.h"

#include "core/utf8.h"

#include <fmt/format.h>

namespace omb_desktop::config {

std::string display_path(const std::filesystem::path& path) {
  return core::decode_utf8_lossy(path.native());
}

std::string ConfigError::message() const {
  switch (kind) {
    case Kind::Read:
      return fmt::format("failed to read config at {}: {}", display_path(path), source.message);
    case Kind::Parse:
      return fmt::format("failed to parse config at {}: {}", display_path(path), source.message);
    case Kind::Write:
      return fmt::format("failed to write config at {}: {}", display_path(path), source.message);
    case Kind::InvalidUrl:
      return fmt::format("invalid base URL '{}': {}", url, source.message);
  }
  return {};
}

}  // namespace omb_desktop::config
