/*
 * Builds each kind of client failure and renders it as text. Each factory fills only the fields
 * its kind uses: status stays 0 and body empty except for ApiStatus, which has no source. message
 * and causes switch on the kind to choose what to show.
 */
#include "client/client_error.h"

#include <fmt/format.h>

#include <utility>

namespace omb_desktop::client {

ClientError ClientError::invalid_url(std::string url, core::Cause source) {
  return ClientError{Kind::InvalidUrl, std::move(url), 0, {}, std::move(source)};
}

ClientError ClientError::http(std::string url, core::Cause source) {
  return ClientError{Kind::Http, std::move(url), 0, {}, std::move(source)};
}

ClientError ClientError::api_status(std::string url, std::uint16_t status, std::string body) {
  return ClientError{Kind::ApiStatus, std::move(url), status, std::move(body), {}};
}

ClientError ClientError::decode(std::string url, core::Cause source) {
  return ClientError{Kind::Decode, std::move(url), 0, {}, std::move(source)};
}

std::string ClientError::message() const {
  switch (kind) {
    case Kind::InvalidUrl: return fmt::format("invalid URL '{}': {}", url, source.message);
    case Kind::Http: return fmt::format("HTTP request failed for {}: {}", url, source.message);
    case Kind::ApiStatus: return fmt::format("server returned HTTP {} for {}: {}", status, url, body);
    case Kind::Decode: return fmt::format("failed to decode JSON from {}: {}", url, source.message);
  }
  // Reached only when kind holds none of the four enumerators, and then the message is empty.
  return {};
}

std::vector<std::string> ClientError::causes() const {
  if (kind == Kind::ApiStatus) return {};
  return source.chain();
}

}  // namespace omb_desktop::client
