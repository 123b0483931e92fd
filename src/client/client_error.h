#pragma once
#include "core/error.h"

#include <cstdint>
#include <string>
#include <vector>

namespace omb_desktop::client {

// Every failure of the catalogue client. Each case names the address it concerns (for
// requests, the address as it was sent, with its query).
struct ClientError {
  enum class Kind { InvalidUrl, Http, ApiStatus, Decode };

  Kind kind = Kind::Http;
  std::string url;
  std::uint16_t status = 0;  // ApiStatus
  std::string body;          // ApiStatus: the first 240 characters of the answer
  core::Cause source;        // InvalidUrl, Http, Decode: the parser, transport or reader error

  [[nodiscard]] static ClientError invalid_url(std::string url, core::Cause source);
  [[nodiscard]] static ClientError http(std::string url, core::Cause source);
  [[nodiscard]] static ClientError api_status(std::string url, std::uint16_t status, std::string body);
  [[nodiscard]] static ClientError decode(std::string url, core::Cause source);

  [[nodiscard]] std::string message() const;
  // Empty for ApiStatus, whose body is already part of the message.
  [[nodiscard]] std::vector<std::string> causes() const;
};

}  // namespace omb_desktop::client
