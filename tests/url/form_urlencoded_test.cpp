#include "url/form_urlencoded.h"

#include <gtest/gtest.h>

#include <string>
#include <utility>
#include <vector>

namespace omb_desktop::url {
namespace {

using Pairs = std::vector<std::pair<std::string, std::string>>;

TEST(UrlFormUrlencoded, Parse) {
  EXPECT_EQ(parse_form_urlencoded("q=a%20b&x=1+2&&flag&=v&k=a=b"),
            (Pairs{{"q", "a b"}, {"x", "1 2"}, {"flag", ""}, {"", "v"}, {"k", "a=b"}}));
  EXPECT_EQ(parse_form_urlencoded(""), Pairs{});
  EXPECT_EQ(parse_form_urlencoded("&&"), Pairs{});
  EXPECT_EQ(parse_form_urlencoded("a=%zz%2B%C3%A9"), (Pairs{{"a", "%zz+\xC3\xA9"}}));
  EXPECT_EQ(parse_form_urlencoded("a=%FF"), (Pairs{{"a", "\xEF\xBF\xBD"}}));
  EXPECT_EQ(parse_form_urlencoded("TV=0&tv=1"), (Pairs{{"TV", "0"}, {"tv", "1"}}));
}

TEST(UrlFormUrlencoded, Serialize) {
  std::string out;
  append_form_urlencoded(out, "kid 1 & co=*-._~!'()\xC3\xA9");
  EXPECT_EQ(out, "kid+1+%26+co%3D*-._%7E%21%27%28%29%C3%A9");
  out.clear();
  append_form_urlencoded(out, "\xFF");
  EXPECT_EQ(out, "%EF%BF%BD");
  EXPECT_EQ(serialize_form_urlencoded({{"tv", "1"}, {"app", "desktop"}, {"profile", "kid 1"}}),
            "tv=1&app=desktop&profile=kid+1");
  EXPECT_EQ(serialize_form_urlencoded({}), "");
  EXPECT_EQ(serialize_form_urlencoded({{"", ""}, {"", ""}}), "=&=");
}

TEST(UrlFormUrlencoded, RoundTripReencodes) {
  EXPECT_EQ(serialize_form_urlencoded(parse_form_urlencoded("q=a%20b&next=/x")), "q=a+b&next=%2Fx");
}

}  // namespace
}  // namespace omb_desktop::url
