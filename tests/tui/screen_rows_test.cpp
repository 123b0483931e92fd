#include "tui/screen_rows.h"

#include <gtest/gtest.h>

#include <string>

namespace omb_desktop::tui {
namespace {

const ScreenRows kBefore = {
    {"header", true}, {"row one", false}, {"row two", false}, {"footer", true}};

TEST(DrawRows, DrawsEveryRowAtItsPlace) {
  EXPECT_EQ(draw_rows(kBefore),
            "\x1b[?25l\x1b[2J"
            "\x1b[1;1H\x1b[7mheader\x1b[0m"
            "\x1b[2;1Hrow one"
            "\x1b[3;1Hrow two"
            "\x1b[4;1H\x1b[7mfooter\x1b[0m");
}

TEST(UpdateRows, WritesOnlyTheRowsThatChanged) {
  EXPECT_EQ(update_rows(kBefore, kBefore), "");

  ScreenRows after = kBefore;
  after[2].text = "row 2";
  EXPECT_EQ(update_rows(kBefore, after), "\x1b[?25l\x1b[3;1Hrow 2");

  // A row that only turns to reverse video is written again, as is a row far down.
  after = kBefore;
  after[1].reverse = true;
  after[3].text = "FOOTER";
  EXPECT_EQ(update_rows(kBefore, after),
            "\x1b[?25l\x1b[2;1H\x1b[7mrow one\x1b[0m\x1b[4;1H\x1b[7mFOOTER\x1b[0m");

  // Another height: the whole screen.
  const ScreenRows taller = {{"a", false}, {"b", false}, {"c", false}, {"d", false}, {"e", false}};
  EXPECT_EQ(update_rows(kBefore, taller), draw_rows(taller));
}

}  // namespace
}  // namespace omb_desktop::tui
