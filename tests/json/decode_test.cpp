/*
 * Checks the schema-driven JSON decoder: Schema specializations map JSON keys to members through
 * field entries, and decode either fills a struct from text or returns a DecodeError. The tests
 * cover each field kind, defaults for absent keys, skipping of unknown keys, and rejections with a
 * 1-based line and column. They also cover the 1,024-level nesting limit and duplicate-key checks
 * that apply only when unique_keys is set.
 */
#include "json/decode.h"

#include <gtest/gtest.h>

#include <limits>
#include <string>

namespace omb_desktop::json {

struct Inner {
  std::uint32_t width = 0;
  std::optional<std::int32_t> x;
};
struct Outer {
  std::string name;
  std::optional<std::string> nick;
  bool flag = false;
  std::uint64_t big = 0;
  float ratio = 0;
  std::vector<std::string> tags;
  Inner inner;
  std::optional<Inner> maybe;
};

template <>
struct Schema<Inner> {
  // Each entry pairs a JSON key with the member it fills; Outer's nested Inner and its optional
  // Inner both decode through this schema.
  static constexpr auto fields = std::tuple{field("width", &Inner::width), field("x", &Inner::x)};
};
template <>
struct Schema<Outer> {
  static constexpr auto fields =
      std::tuple{field("name", &Outer::name),   field("nick", &Outer::nick),
                 field("flag", &Outer::flag),   field("big", &Outer::big),
                 field("ratio", &Outer::ratio), field("tags", &Outer::tags),
                 field("inner", &Outer::inner), field("maybe", &Outer::maybe)};
};

namespace {

TEST(Decode, ReadsEveryKindOfField) {
  auto r = decode<Outer>(R"({"name":"a\u00e9","nick":null,"flag":true,"big":18446744073709551615,
    "ratio":2,"tags":["x","y"],"inner":{"width":7,"x":-3},"maybe":{"width":1}})");
  ASSERT_TRUE(r.has_value()) << r.error().message();
  EXPECT_EQ(r->name, "a\xC3\xA9");
  EXPECT_FALSE(r->nick.has_value());
  EXPECT_TRUE(r->flag);
  EXPECT_EQ(r->big, 18446744073709551615u);
  EXPECT_EQ(r->ratio, 2.0f);
  EXPECT_EQ(r->tags, (std::vector<std::string>{"x", "y"}));
  EXPECT_EQ(r->inner.width, 7u);
  EXPECT_EQ(r->inner.x, -3);
  // maybe has no x key, so its x stays empty.
  ASSERT_TRUE(r->maybe.has_value());
  EXPECT_EQ(r->maybe->width, 1u);
}

TEST(Decode, AbsentKeysKeepDefaultsAndUnknownKeysAreSkipped) {
  // The unknown key's value is skipped whatever it holds, including nested arrays, objects,
  // strings and exponent numbers.
  auto r = decode<Outer>(R"( {"other": {"deep": [1, {"a": null}, "s", false, 1.5e3]}, "name": "n"} )");
  ASSERT_TRUE(r.has_value()) << r.error().message();
  EXPECT_EQ(r->name, "n");
  EXPECT_FALSE(r->flag);
  EXPECT_TRUE(r->tags.empty());
}

struct Case {
  const char* text;
  const char* error;
};

TEST(Decode, RejectsWithPosition) {
  // Columns point at the first character of the offending value or token: in {"name": null} that
  // is the n of null, at column 10. A duplicate is reported at the value after the repeated key,
  // and trailing text at its first character past the root value.
  const Case cases[] = {
      {R"({"name": null})", "invalid type: null, expected a string at line 1 column 10"},
      {R"({"flag": "yes"})", "invalid type: string, expected a boolean at line 1 column 10"},
      {R"({"inner": {"width": -1}})",
       "invalid value: -1, expected an unsigned 32-bit integer at line 1 column 21"},
      {R"({"inner": {"width": 1999.5}})",
       "invalid value: 1999.5, expected an unsigned 32-bit integer at line 1 column 21"},
      {R"({"inner": {"width": 4294967296}})",
       "invalid value: 4294967296, expected an unsigned 32-bit integer at line 1 column 21"},
      {R"({"inner": {"x": 2147483648}})",
       "invalid value: 2147483648, expected a 32-bit integer at line 1 column 17"},
      {R"({"ratio": 1e39})",
       "invalid value: 1e39, expected a 32-bit floating-point number at line 1 column 11"},
      {R"({"ratio": -3.5e38})",
       "invalid value: -3.5e38, expected a 32-bit floating-point number at line 1 column 11"},
      {"{\"name\": \"a\",\n \"name\": \"b\"}", "duplicate field `name` at line 2 column 10"},
      {R"({"name": "a"} x)", "trailing characters at line 1 column 15"},
      {R"({"name": "a"}{})", "trailing characters at line 1 column 14"},
      {R"({"unknown": tru})", "expected value at line 1 column 13"},
      {R"({"unknown": [1, nul]})", "expected value at line 1 column 17"},
      {"{\n  \"tags\": [\"a\",\n  ]}", "expected value at line 3 column 3"},
      {R"([])", "invalid type: sequence, expected an object at line 1 column 1"},
      {"", "EOF while parsing a value at line 1 column 1"},
  };
  for (const auto& c : cases) {
    auto r = decode<Outer>(c.text);
    ASSERT_FALSE(r.has_value()) << c.text;
    EXPECT_EQ(r.error().message(), c.error) << c.text;
  }
}

TEST(Decode, FloatsTakeEveryNumberThatRoundsToAFiniteFloat) {
  // 3.4028235e38 lies slightly above the exact largest float yet rounds to it, so it is accepted,
  // while 1e39 and -3.5e38 are refused.
  auto r = decode<Outer>(R"({"ratio": 3.4028235e38})");  // the largest float, as printed
  ASSERT_TRUE(r.has_value()) << r.error().message();
  EXPECT_EQ(r->ratio, std::numeric_limits<float>::max());
}

// `open` repeated `n` times, a zero, then `close` as often, between `before` and `after`.
std::string nested(std::string_view before, std::string_view open, std::string_view close,
                   std::size_t n, std::string_view after) {
  // For n of 3 with [ and ], this yields before + [[[0]]] + after, with the zero as the innermost
  // value.
  std::string text(before);
  for (std::size_t i = 0; i < n; ++i) text.append(open);
  text.push_back('0');
  for (std::size_t i = 0; i < n; ++i) text.append(close);
  text.append(after);
  return text;
}

// The message is made from the error's parts; callers that need them read them apart.
TEST(Decode, ErrorsKeepKindPlaceAndValuesApart) {
  using Kind = DecodeError::Kind;
  const struct {
    std::string text;
    Kind kind;
    TextPosition at;
    std::string_view found;
    std::string_view expected;
  } cases[] = {
      {R"({"name": null})", Kind::InvalidType, {1, 10}, "null", "a string"},
      {R"({"inner": {"width": -1}})",
       Kind::InvalidValue,
       {1, 21},
       "-1",
       "an unsigned 32-bit integer"},
      {"{\"name\": \"a\",\n \"name\": \"b\"}", Kind::DuplicateField, {2, 10}, "name", ""},
      {R"({"name": "a"} x)", Kind::TrailingCharacters, {1, 15}, "", ""},
      {"{\n  \"tags\": [\"a\",\n  ]}", Kind::ExpectedValue, {3, 3}, "", ""},
      {"", Kind::EndInValue, {1, 1}, "", ""},
      {nested(R"({"u": )", "[", "]", 1024, "}"), Kind::TooDeep, {1, 1030}, "", ""},
  };
  for (const auto& c : cases) {
    auto r = decode<Outer>(c.text);
    ASSERT_FALSE(r.has_value()) << c.text;
    const DecodeError& e = r.error();
    EXPECT_EQ(e.kind, c.kind) << e.message();
    EXPECT_EQ(e.at.line, c.at.line) << e.message();
    EXPECT_EQ(e.at.column, c.at.column) << e.message();
    EXPECT_EQ(e.found, c.found) << e.message();
    EXPECT_EQ(e.expected, c.expected) << e.message();
    // Failures that come from plain text carry no nested causes.
    EXPECT_TRUE(e.causes().empty());
  }
}

// The root object is level 1: 1,024 levels in all decode, 1,025 do not, whether the
// levels are records, skipped arrays or skipped objects; far deeper text fails the same way.
TEST(Decode, NestingIsLimitedOnEveryPath) {
  struct Depth {
    std::string text;
    const char* error;  // null when the text decodes
  };
  // The prefix {"u": is six characters, so the 1024th [ lands at column 6 + 1024 = 1030 and adds
  // the 1,025th level. Each {"a": is five characters, which puts the 1024th at 6 + 1023 × 5 + 1 =
  // 5122. Under "inner", the root and inner objects take two levels, so 1023 arrays already
  // overflow, the last one at 16 + 1023 = 1039.
  const Depth cases[] = {
      {nested(R"({"u": )", "[", "]", 1023, "}"), nullptr},
      {nested(R"({"u": )", "[", "]", 1024, "}"), "recursion limit exceeded at line 1 column 1030"},
      {nested(R"({"u": )", R"({"a":)", "}", 1023, "}"), nullptr},
      {nested(R"({"u": )", R"({"a":)", "}", 1024, "}"),
       "recursion limit exceeded at line 1 column 5122"},
      {nested(R"({"inner": {"u": )", "[", "]", 1022, "}}"), nullptr},
      {nested(R"({"inner": {"u": )", "[", "]", 1023, "}}"),
       "recursion limit exceeded at line 1 column 1039"},
      {nested(R"({"u": )", "[", "]", 50000, "}"), "recursion limit exceeded at line 1 column 1030"},
      {nested(R"({"u": )", R"({"a":)", "}", 50000, "}"), "recursion limit exceeded"},
  };
  // 50000 levels report the same place as 1,024, so decoding stops at the first level past the
  // limit; the deep-object case checks only the start of the message.
  for (const auto& c : cases) {
    auto r = decode<Outer>(c.text);
    if (c.error == nullptr) {
      EXPECT_TRUE(r.has_value()) << c.text.size() << ": " << r.error().message();
      continue;
    }
    ASSERT_FALSE(r.has_value()) << c.text.size();
    EXPECT_TRUE(r.error().message().starts_with(c.error)) << r.error().message();
  }
}

TEST(Decode, DuplicateKeysAnywhereFailOnlyWhenAsked) {
  // Without the option every text decodes. With it, duplicates fail inside skipped unknown values,
  // inside arrays, and where keys are equal only after unescaping.
  const Case cases[] = {
      {R"({"x": 1, "x": 2})", "duplicate field `x` at line 1 column 15"},
      {R"({"inner": {"u": 1, "width": 2, "u": 3}})", "duplicate field `u` at line 1 column 37"},
      {R"({"o": [{"a": 1, "b": {}, "a": 2}]})", "duplicate field `a` at line 1 column 31"},
      {"{\"x\": 1, \"\\u0078\": 2}", "duplicate field `x` at line 1 column 20"},
  };
  for (const auto& c : cases) {
    EXPECT_TRUE(decode<Outer>(c.text).has_value()) << c.text;
    auto r = decode<Outer>(c.text, DecodeOptions{.unique_keys = true});
    ASSERT_FALSE(r.has_value()) << c.text;
    EXPECT_EQ(r.error().message(), c.error) << c.text;
  }
  // The same key in different objects is not a duplicate.
  EXPECT_TRUE(decode<Outer>(R"({"x": {"a": 1}, "y": {"a": 1}, "inner": {"x": 1}})",
                            DecodeOptions{.unique_keys = true})
                  .has_value());
}

}  // namespace
}  // namespace omb_desktop::json
