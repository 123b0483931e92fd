#include "cli/similar.h"

#include <gtest/gtest.h>

#include <array>

namespace omb_desktop::cli {
namespace {

TEST(Similar, JaroMatchesKnownValues) {
  EXPECT_DOUBLE_EQ(jaro("martha", "marhta"), 0.9444444444444445);
  EXPECT_DOUBLE_EQ(jaro("", ""), 1.0);
  EXPECT_DOUBLE_EQ(jaro("abc", ""), 0.0);
  EXPECT_DOUBLE_EQ(jaro("abc", "xyz"), 0.0);
}

TEST(Similar, SuggestsTheClosestOptionOnly) {
  constexpr std::array<std::string_view, 5> names = {"tui", "tv", "energy", "print-url", "help"};
  EXPECT_EQ(most_similar("tuii", names), "tui");
  EXPECT_EQ(most_similar("energi", names), "energy");
  EXPECT_EQ(most_similar("print-ur", names), "print-url");
  EXPECT_EQ(most_similar("zzzzzz", names), std::nullopt);
}

}  // namespace
}  // namespace omb_desktop::cli
