#pragma once
// Why a text is not a URL: each kind of failure with one fixed lower-case message.
#include <string>
#include <vector>

namespace omb_desktop::url {

struct ParseError {
  enum class Kind {
    RelativeWithoutBase,     // a relative reference parsed without a base
    InvalidPort,             // not digits, or above 65535
    EmptyHost,               // a special URL whose host is empty
    InvalidHostCharacter,    // a forbidden code point in an opaque host
    InvalidDomainCharacter,  // a forbidden code point in a domain
    InvalidDomain,           // the domain does not pass IDNA
    InvalidIpv4,             // ends in a number but is no IPv4 address
    InvalidIpv6,             // the text between the brackets is no IPv6 address
  };

  Kind kind = Kind::RelativeWithoutBase;

  [[nodiscard]] static ParseError relative_without_base() { return {Kind::RelativeWithoutBase}; }
  [[nodiscard]] static ParseError invalid_port() { return {Kind::InvalidPort}; }
  [[nodiscard]] static ParseError empty_host() { return {Kind::EmptyHost}; }
  [[nodiscard]] static ParseError invalid_host_character() { return {Kind::InvalidHostCharacter}; }
  [[nodiscard]] static ParseError invalid_domain_character() {
    return {Kind::InvalidDomainCharacter};
  }
  [[nodiscard]] static ParseError invalid_domain() { return {Kind::InvalidDomain}; }
  [[nodiscard]] static ParseError invalid_ipv4() { return {Kind::InvalidIpv4}; }
  [[nodiscard]] static ParseError invalid_ipv6() { return {Kind::InvalidIpv6}; }

  [[nodiscard]] std::string message() const;
  [[nodiscard]] std::vector<std::string> causes() const { return {}; }
};

}  // namespace omb_desktop::url
