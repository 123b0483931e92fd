/*
 * Checks that describe writes a struct as "{key: value, ...}" in the order of its field table,
 * whether the table is a static `fields` member or a Schema specialization beside the type.
 * Strings and views are quoted and escaped, empty optionals print as none, vectors print as
 * bracketed lists, and nested structs print in the same brace form.
 */
#include "json/describe.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <limits>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace omb_desktop::json {

// A type that cannot carry its table: its table is given beside it.
struct Point {
  std::int32_t x = 0;
  float y = 0;
};
// The Schema specialization is what lets describe print Point when it is nested in Shape, both as
// the optional centre and as each element of corners.
template <>
struct Schema<Point> {
  static constexpr auto fields = std::tuple{field("x", &Point::x), field("y", &Point::y)};
};

namespace {

struct Shape {
  std::string name;
  std::string_view label;
  bool closed = false;
  std::uint64_t id = 0;
  std::optional<std::uint32_t> sides;
  std::vector<std::string> tags;
  std::optional<Point> centre;
  std::vector<Point> corners;
  static constexpr auto fields =
      std::tuple{field("name", &Shape::name),     field("label", &Shape::label),
                 field("closed", &Shape::closed), field("id", &Shape::id),
                 field("sides", &Shape::sides),   field("tags", &Shape::tags),
                 field("centre", &Shape::centre), field("corners", &Shape::corners)};
};

TEST(Describe, WritesEveryKindOfFieldInTableOrder) {
  // A default Shape shows the empty form of each kind: "" for strings and views, none for
  // optionals, [] for vectors.
  EXPECT_EQ(describe(Shape{}),
            R"({name: "", label: "", closed: false, id: 0, sides: none, tags: [], centre: none, )"
            R"(corners: []})");
  const Shape full{"tri\"angle\n\x01",
                   "l",
                   true,
                   std::numeric_limits<std::uint64_t>::max(),
                   3u,
                   {"a", "b"},
                   Point{-4, 0.1f},
                   {Point{1, 2}, Point{0, -2.5f}}};
  EXPECT_EQ(describe(full),
            R"({name: "tri\"angle\n\u0001", label: "l", closed: true, id: 18446744073709551615, )"
            R"(sides: 3, tags: ["a", "b"], centre: {x: -4, y: 0.1}, )"
            R"(corners: [{x: 1, y: 2}, {x: 0, y: -2.5}]})");
}

}  // namespace
}  // namespace omb_desktop::json
