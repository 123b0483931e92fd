#include "url/percent_encoding.h"

#include <gtest/gtest.h>

#include <string>
#include <string_view>

namespace omb_desktop::url {
namespace {

std::string encoded(std::string_view text, EncodeSet set) {
  std::string out;
  append_percent_encoded(out, text, set);
  return out;
}

TEST(UrlPercentEncoding, EachSetAddsItsCharacters) {
  const std::string_view ascii = " !\"#$%&'()*+,-./:;<=>?@[\\]^_`{|}~";
  EXPECT_EQ(encoded(ascii, EncodeSet::C0Control), ascii);
  EXPECT_EQ(encoded(ascii, EncodeSet::Fragment), "%20!%22#$%&'()*+,-./:;%3C=%3E?@[\\]^_%60{|}~");
  EXPECT_EQ(encoded(ascii, EncodeSet::Query), "%20!%22%23$%&'()*+,-./:;%3C=%3E?@[\\]^_`{|}~");
  EXPECT_EQ(encoded(ascii, EncodeSet::SpecialQuery), "%20!%22%23$%&%27()*+,-./:;%3C=%3E?@[\\]^_`{|}~");
  EXPECT_EQ(encoded(ascii, EncodeSet::Path), "%20!%22%23$%&'()*+,-./:;%3C=%3E%3F@[\\]%5E_%60%7B|%7D~");
  EXPECT_EQ(encoded(ascii, EncodeSet::Userinfo),
            "%20!%22%23$%&'()*+,-.%2F%3A%3B%3C%3D%3E%3F%40%5B%5C%5D%5E_%60%7B%7C%7D~");
  EXPECT_EQ(encoded(ascii, EncodeSet::Component),
            "%20!%22%23%24%25%26'()*%2B%2C-.%2F%3A%3B%3C%3D%3E%3F%40%5B%5C%5D%5E_%60%7B%7C%7D~");
  EXPECT_EQ(encoded(ascii, EncodeSet::FormUrlencoded),
            "%20%21%22%23%24%25%26%27%28%29*%2B%2C-.%2F%3A%3B%3C%3D%3E%3F%40%5B%5C%5D%5E_%60%7B%7C%7D%7E");
  for (auto set : {EncodeSet::C0Control, EncodeSet::Fragment, EncodeSet::Query, EncodeSet::Path,
                   EncodeSet::FormUrlencoded}) {
    EXPECT_EQ(encoded(std::string_view("a\0\x1F\x7F\xC3\xA9", 6), set), "a%00%1F%7F%C3%A9");
  }
}

TEST(UrlPercentEncoding, Decode) {
  EXPECT_EQ(percent_decode("%25%s%1G%41%e9"), "%%s%1GA\xE9");
  EXPECT_EQ(percent_decode("%"), "%");
  EXPECT_EQ(percent_decode("%4"), "%4");
  EXPECT_EQ(percent_decode("a%2"), "a%2");
  EXPECT_EQ(percent_decode("%00"), std::string(1, '\0'));
}

}  // namespace
}  // namespace omb_desktop::url
