#pragma once
// URLs as the WHATWG URL Standard defines them: parsing (absolute, and relative to a base),
// the serialization (href) and its components, the origin, and the
// application/x-www-form-urlencoded format (form_urlencoded.h).
//
// A Url keeps one string, its serialization, plus the offsets of the components in it, so
// reading a component never allocates.
#include <cstddef>
#include <cstdint>
#include <expected>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "url/form_urlencoded.h"
#include "url/parse_error.h"

namespace omb_desktop::url {

namespace detail {
class Parser;
}

class Url {
 public:
  // The serialization.
  [[nodiscard]] std::string_view href() const noexcept { return href_; }
  // "https" (no colon).
  [[nodiscard]] std::string_view scheme() const noexcept { return {href_.data(), scheme_end_}; }
  [[nodiscard]] std::string_view username() const noexcept;
  [[nodiscard]] std::string_view password() const noexcept;
  // The host is non-null (it may be the empty host of a file: URL).
  [[nodiscard]] bool has_host() const noexcept { return has_host_; }
  // The serialized host, IPv6 in brackets; "" when the host is null.
  [[nodiscard]] std::string_view hostname() const noexcept {
    return {href_.data() + host_start_, host_end_ - host_start_};
  }
  // The hostname plus ":port" when a port is set.
  [[nodiscard]] std::string_view host() const noexcept {
    return {href_.data() + host_start_, authority_end_ - host_start_};
  }
  [[nodiscard]] std::optional<std::uint16_t> port() const noexcept;
  // The port, else the scheme's default: http and ws 80, https and wss 443, ftp 21.
  [[nodiscard]] std::optional<std::uint16_t> effective_port() const noexcept;
  [[nodiscard]] std::string_view pathname() const noexcept {
    return {href_.data() + path_start_, path_end() - path_start_};
  }
  [[nodiscard]] bool has_opaque_path() const noexcept { return opaque_path_; }
  // http, https, ws, wss, ftp or file.
  [[nodiscard]] bool is_special() const noexcept;
  // Without the "?"; nothing when the query is null.
  [[nodiscard]] std::optional<std::string_view> query() const noexcept;
  // Without the "#"; nothing when the fragment is null.
  [[nodiscard]] std::optional<std::string_view> fragment() const noexcept;
  // The ASCII serialization of the origin; "null" for an opaque origin (every scheme but
  // http, https, ws, wss and ftp, and blob: URLs whose inner URL is not http or https).
  [[nodiscard]] std::string origin() const;

  // Replaces the query with already-encoded text (nothing removes it, "" leaves a bare
  // "?"). Bytes that cannot stand in a query (the query percent-encode set, which leaves
  // "%" alone) are percent-encoded, so the href always parses back to this URL.
  void set_query(std::optional<std::string_view> encoded);
  // Replaces the path of a URL without an opaque path with already-encoded text (the path
  // percent-encode set applies as for set_query). Used to turn an empty path into "/".
  void set_pathname_verbatim(std::string_view encoded);

 private:
  friend class detail::Parser;
  static constexpr std::size_t npos = std::string::npos;

  Url() = default;
  [[nodiscard]] std::size_t path_end() const noexcept {
    return query_start_ != npos ? query_start_ : fragment_start_ != npos ? fragment_start_ : href_.size();
  }
  [[nodiscard]] std::size_t query_end() const noexcept {
    return fragment_start_ != npos ? fragment_start_ : href_.size();
  }
  // Writes or removes the "/." that keeps a host-less path starting with "//" from
  // reading as a host.
  void fix_path_prefix();

  std::string href_;
  std::size_t scheme_end_ = 0;      // the ":" after the scheme
  std::size_t username_end_ = 0;    // ":" before the password, "@", or host_start_
  std::size_t host_start_ = 0;      // after "//" and the credentials
  std::size_t host_end_ = 0;        // ":" before the port, or authority_end_
  std::size_t authority_end_ = 0;   // after host and port; "/." or the path follows
  std::size_t path_start_ = 0;
  std::size_t query_start_ = npos;     // the "?"
  std::size_t fragment_start_ = npos;  // the "#"
  std::int32_t port_ = -1;
  std::uint8_t scheme_type_ = 0;
  bool has_host_ = false;
  bool opaque_path_ = false;
};

// The basic URL parser without a base: relative references fail.
[[nodiscard]] std::expected<Url, ParseError> parse(std::string_view input);
// The basic URL parser: `input` resolved against `base`.
[[nodiscard]] std::expected<Url, ParseError> parse(std::string_view input, const Url& base);

}  // namespace omb_desktop::url
