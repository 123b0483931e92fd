/*
 * Builds configuration errors of four kinds and renders each as one message. Read, parse and write
 * errors name the file through core::display_path, an invalid base URL is quoted, and every
 * message ends with its cause's message.
 */
#include "config/config_error.h"

#include "core/path.h"

#include <fmt/format.h>

#include <utility>

namespace omb_desktop::config {

// Each path factory leaves the url field empty, and invalid_url leaves the path empty.
ConfigError ConfigError::read(std::filesystem::path path, core::Cause source) {
  return ConfigError{Kind::Read, std::move(path), {}, std::move(source)};
}

ConfigError ConfigError::parse(std::filesystem::path path, core::Cause source) {
  return ConfigError{Kind::Parse, std::move(path), {}, std::move(source)};
}

ConfigError ConfigError::write(std::filesystem::path path, core::Cause source) {
  return ConfigError{Kind::Write, std::move(path), {}, std::move(source)};
}

ConfigError ConfigError::invalid_url(std::string url, core::Cause source) {
  return ConfigError{Kind::InvalidUrl, {}, std::move(url), std::move(source)};
}

std::string ConfigError::message() const {
  switch (kind) {
    case Kind::Read:
      return fmt::format("failed to read config at {}: {}", core::display_path(path),
                         source.message);
    case Kind::Parse:
      return fmt::format("failed to parse config at {}: {}", core::display_path(path),
                         source.message);
    case Kind::Write:
      return fmt::format("failed to write config at {}: {}", core::display_path(path),
                         source.message);
    case Kind::InvalidUrl:
      return fmt::format("invalid base URL '{}': {}", url, source.message);
  }
  // Reached only by a kind value outside the four enumerators, which yields an empty message.
  return {};
}

}  // namespace omb_desktop::config
