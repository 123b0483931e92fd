#pragma once
// The HTTP transport of the catalogue client: blocking GET requests, one behaviour on
// every platform. Linux and macOS use libcurl, loaded at run time on first use (jobs that
// never touch the network do not pay for loading it, and the program does not need it to
// start): transport_posix.cpp. Windows uses the system's WinHTTP: transport_windows.cpp.
#include "core/error.h"

#include <chrono>
#include <cstddef>
#include <cstdint>
#include <expected>
#include <memory>
#include <optional>
#include <string>
#include <string_view>

namespace omb_desktop::client {

struct TransportOptions {
  std::string user_agent;
  // One allowance from the start of a request to the headers of its final answer, across
  // interim answers (1xx) and followed redirects; then one for reading that answer's body.
  std::chrono::milliseconds answer_timeout{20'000};
  std::chrono::milliseconds body_timeout{20'000};
  // A larger body is cut off with an error instead of being held in memory.
  std::size_t max_body_bytes = std::size_t{64} << 20;
  // With libcurl only: the libcurl to load instead of the platform's own (tests name a
  // missing one). Empty: the platform's own.
  std::string library;
};

struct HttpResponse {
  std::uint16_t status = 0;
  // The body's bytes as received. The string keeps at least `kBodySlack` bytes of spare
  // capacity after its contents, so a JSON reader can work on it in place.
  std::string body;
};

inline constexpr std::size_t kBodySlack = 64;

// The most redirects one request follows.
inline constexpr int kMaxRedirects = 10;

class Transport {
 public:
  // Loads the HTTP library where it is loaded at run time (once per process), runs the
  // process-wide TLS set-up, and prepares the one session that every request of this
  // transport reuses (and so its connections). The system's proxy settings apply.
  [[nodiscard]] static std::expected<Transport, core::Cause> create(TransportOptions options);

  Transport(Transport&&) noexcept;
  Transport& operator=(Transport&&) noexcept;
  ~Transport();

  // One GET of `url`, following redirects (at most 10, http and https only). `cookie`,
  // when given, is sent as the value of the `cookie` header, to the scheme, host and port
  // of `url` only: a redirect elsewhere goes without it. Certificates are verified against
  // the system's trust store. Bodies are asked for and kept as they are (no compression).
  // Fails on anything that stops the exchange; any status code is an answer.
  [[nodiscard]] std::expected<HttpResponse, core::Cause> get(
      const std::string& url, const std::optional<std::string>& cookie);

 private:
  struct Handle;
  explicit Transport(std::unique_ptr<Handle> handle);
  std::unique_ptr<Handle> handle_;
};

}  // namespace omb_desktop::client
