#include "url/host.h"

#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <string_view>

namespace omb_desktop::url::detail {
namespace {

std::optional<std::string> host(std::string_view input, bool is_opaque = false) {
  std::string out = "prefix:";
  if (append_host(out, input, is_opaque)) {
    EXPECT_EQ(out, "prefix:") << "a failure leaves the output alone: " << input;
    return std::nullopt;
  }
  return out.substr(7);
}

TEST(UrlHost, Ipv4InEveryNumberForm) {
  const struct {
    std::string_view input;
    std::optional<std::string_view> serialized;
  } cases[] = {
      {"192.168.0.1", "192.168.0.1"},
      {"0xC0.0250.0.1", "192.168.0.1"},
      {"0xc0a80001", "192.168.0.1"},
      {"3232235521", "192.168.0.1"},
      {"192.11010049", "192.168.0.1"},
      {"192.168.1", "192.168.0.1"},
      {"1.2.3.4.", "1.2.3.4"},
      {"0x", "0.0.0.0"},
      {"0", "0.0.0.0"},
      {"4294967295", "255.255.255.255"},
      {"4294967296", std::nullopt},
      {"1.2.3.256", std::nullopt},
      {"256.1.1.1", std::nullopt},
      {"1.2.3.4.5", std::nullopt},
      {"09.1.1.1", std::nullopt},
      {"1.2.3.08", std::nullopt},
      {"0x100000000", std::nullopt},
      {"1.0x" "ffffffffffffffffffffffffffffffffffffff", std::nullopt},
      {"example.1", std::nullopt},
      {"1.example", "1.example"},
      {"example.0x1g", "example.0x1g"},
      {"1.2.3.4..", "1.2.3.4.."},
  };
  for (const auto& c : cases) EXPECT_EQ(host(c.input), c.serialized) << c.input;
}

TEST(UrlHost, Ipv6ParsingAndCompression) {
  const struct {
    std::string_view input;
    std::optional<std::string_view> serialized;
  } cases[] = {
      {"[::1]", "[::1]"},
      {"[0:0:0:0:0:0:0:1]", "[::1]"},
      {"[2001:DB8:0:0:1:0:0:1]", "[2001:db8::1:0:0:1]"},
      {"[2001:db8:0:1:1:1:1:1]", "[2001:db8:0:1:1:1:1:1]"},
      {"[::]", "[::]"},
      {"[1::]", "[1::]"},
      {"[::ffff:192.168.0.1]", "[::ffff:c0a8:1]"},
      {"[0001:0002::3]", "[1:2::3]"},
      {"[1:2:3:4:5:6:7:8:9]", std::nullopt},
      {"[1:2:3]", std::nullopt},
      {"[:1]", std::nullopt},
      {"[1::2::3]", std::nullopt},
      {"[1:2:3:]", std::nullopt},
      {"[12345::]", std::nullopt},
      {"[::127.0.0.01]", std::nullopt},
      {"[::127.0.0]", std::nullopt},
      {"[::1.2.3.4.5]", std::nullopt},
      {"[1:2:3:4:5:6:7:1.2.3.4]", std::nullopt},
      {"[::1", std::nullopt},
      {"[::%31]", std::nullopt},
  };
  for (const auto& c : cases) EXPECT_EQ(host(c.input), c.serialized) << c.input;
}

TEST(UrlHost, DomainsAndOpaqueHosts) {
  EXPECT_EQ(host("EXAMPLE.org"), "example.org");
  EXPECT_EQ(host("ex%41mple.org"), "example.org");
  EXPECT_EQ(host("xn--a.example"), "xn--a.example");  // an ASCII domain is only lower-cased
  EXPECT_EQ(host("fa\xC3\x9F.example"), "xn--fa-hia.example");
  EXPECT_EQ(host("\xE2\x98\x83.example"), "xn--n3h.example");
  EXPECT_EQ(host("example\xE3\x80\x82org"), "example.org");
  EXPECT_EQ(host("exa mple"), std::nullopt);
  EXPECT_EQ(host("exa%00mple"), std::nullopt);
  EXPECT_EQ(host("exa%mple"), std::nullopt);
  EXPECT_EQ(host("\xEF\xBC\x85\xEF\xBC\x94\xEF\xBC\x91.com"), std::nullopt);  // fullwidth %41 is not a percent escape

  EXPECT_EQ(host("EXAMPLE.COM", true), "EXAMPLE.COM");
  EXPECT_EQ(host("example%2Ecom", true), "example%2Ecom");
  EXPECT_EQ(host("fa\xC3\x9F.example", true), "fa%C3%9F.example");
  EXPECT_EQ(host("09", true), "09");
  EXPECT_EQ(host("", true), "");
  EXPECT_EQ(host("exa^mple", true), std::nullopt);
  EXPECT_EQ(host("exa mple", true), std::nullopt);
}

TEST(UrlHost, EndsInANumber) {
  EXPECT_TRUE(ends_in_a_number("1.2.3.4"));
  EXPECT_TRUE(ends_in_a_number("example.09"));
  EXPECT_TRUE(ends_in_a_number("example.0x"));
  EXPECT_TRUE(ends_in_a_number("example.1."));
  EXPECT_FALSE(ends_in_a_number("example.org"));
  EXPECT_FALSE(ends_in_a_number("1.example"));
  EXPECT_FALSE(ends_in_a_number("example.0xg"));
  EXPECT_FALSE(ends_in_a_number("."));
}

}  // namespace
}  // namespace omb_desktop::url::detail
