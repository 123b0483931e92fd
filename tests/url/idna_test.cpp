#include "url/idna.h"

#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <string_view>

namespace omb_desktop::url::detail {
namespace {

TEST(UrlIdna, DomainToAscii) {
  const struct {
    std::string_view domain;
    std::optional<std::string_view> ascii;
  } cases[] = {
      {"B\xC3\xBC" "cher.de", "xn--bcher-kva.de"},
      {"fa\xC3\x9F.de", "xn--fa-hia.de"},                        // non-transitional: ß stays
      {"\xCE\xB2\xCF\x8C\xCE\xBB\xCE\xBF\xCF\x82.com", "xn--nxasmm1c.com"},  // so does final sigma
      {"\xE2\x98\x83.example", "xn--n3h.example"},              // symbols are valid in UTS #46
      {"\xE2\x99\xA5.net", "xn--g6h.net"},
      {"a\xC2\xAD" "b.example", "ab.example"},                  // soft hyphen is ignored
      {"\xEF\xBC\xA7\xEF\xBD\x8F.com", "go.com"},               // fullwidth letters map to ASCII
      {"\xE2\x80\x8D.example", std::nullopt},                   // CheckJoiners
      {"\xD9\x8A" "a", std::nullopt},                           // CheckBidi
      {"look\xD6\xBEout.net", std::nullopt},                    // CheckBidi with a disallowed character
      {"\xEF\xBF\xBD.com", std::nullopt},                       // U+FFFD
      {"xn--a.\xC3\x9F", std::nullopt},                         // invalid Punycode in a non-ASCII domain
  };
  for (const auto& c : cases) {
    EXPECT_EQ(domain_to_ascii(c.domain), c.ascii) << testing::PrintToString(c.domain);
  }
}

}  // namespace
}  // namespace omb_desktop::url::detail
