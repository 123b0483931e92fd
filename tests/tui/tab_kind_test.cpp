/*
 * Checks that each tab kind maps to its label and its catalogue endpoint, and that next and prev
 * step round the tab order in both directions.
 */
#include "tui/tab_kind.h"

#include <gtest/gtest.h>

namespace omb_desktop::tui {
namespace {

// Sample tabs only: Home and Films sit first, Search sits last, as the wrap-round test below
// relies on.
TEST(TabKind, LabelsAndEndpointsFollowTheTabOrder) {
  EXPECT_EQ(label(TabKind::Home), "Home");
  EXPECT_EQ(endpoint(TabKind::Home), "/api/v1/home");
  EXPECT_EQ(label(TabKind::Films), "Films");
  EXPECT_EQ(endpoint(TabKind::Films), "/api/v1/titles");
  EXPECT_EQ(label(TabKind::RadioDrama), "Radio Drama");
  EXPECT_EQ(endpoint(TabKind::RadioDrama), "/api/v1/radio-drama");
  EXPECT_EQ(label(TabKind::Search), "Search");
  EXPECT_EQ(endpoint(TabKind::Search), "/api/v1/search");
}

TEST(TabKind, NextAndPrevWrapRound) {
  EXPECT_EQ(next(TabKind::Search), TabKind::Home);
  EXPECT_EQ(prev(TabKind::Home), TabKind::Search);
  EXPECT_EQ(next(TabKind::Home), TabKind::Films);
  EXPECT_EQ(prev(TabKind::Films), TabKind::Home);
  // Starting from every tab, ten steps of next must come back to that tab, which only holds if the
  // number of tabs divides ten, while prev must undo each single step.
  for (TabKind start : kAllTabs) {
    TabKind tab = start;
    for (int i = 0; i < 10; ++i) {
      EXPECT_EQ(prev(next(tab)), tab);
      tab = next(tab);
    }
    EXPECT_EQ(tab, start);
  }
}

}  // namespace
}  // namespace omb_desktop::tui
