/*
 * Checks that next and prev walk the sections as a ring, with Search wrapping to Home, each
 * undoing the other, and kSectionCount steps from any section leading back to it.
 */
#include "client/section.h"

#include <gtest/gtest.h>

namespace omb_desktop::client {
namespace {

TEST(Section, NextAndPrevWrapRound) {
  EXPECT_EQ(next(Section::Search), Section::Home);
  EXPECT_EQ(prev(Section::Home), Section::Search);
  EXPECT_EQ(next(Section::Home), Section::Films);
  EXPECT_EQ(prev(Section::Films), Section::Home);
  for (Section start : kAllSections) {
    Section section = start;
    for (std::size_t i = 0; i < kSectionCount; ++i) {
      EXPECT_EQ(prev(next(section)), section);
      section = next(section);
    }
    EXPECT_EQ(section, start);
  }
}

}  // namespace
}  // namespace omb_desktop::client
