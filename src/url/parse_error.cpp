/*
 * Maps each ParseError kind to its fixed lower-case message text; message() is the only member
 * defined out of line.
 */
#include "url/parse_error.h"

namespace omb_desktop::url {

std::string ParseError::message() const {
  switch (kind) {
    case Kind::RelativeWithoutBase:
      return "relative URL without a base";
    case Kind::InvalidPort:
      return "invalid port number";
    case Kind::EmptyHost:
      return "empty host";
    case Kind::InvalidHostCharacter:
      return "invalid host character";
    case Kind::InvalidDomainCharacter:
      return "invalid domain character";
    case Kind::InvalidDomain:
      return "invalid international domain name";
    case Kind::InvalidIpv4:
      return "invalid IPv4 address";
    case Kind::InvalidIpv6:
      return "invalid IPv6 address";
  }
  // Reached only for a kind value outside the enumerators, and the message is then empty.
  return {};
}

}  // namespace omb_desktop::url
