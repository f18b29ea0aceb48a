#include "skinui/rotated_text.h"

#include <gtest/gtest.h>

namespace tavrel {
namespace {

TEST(RotatedText, UnrotatedTextOnlyDropsTheBottomByHalfItsHeight) {
  // A = cx, B = 0: left moves by (60 - 40) / 2, bottom by -(20 / 2) + 10 / 2.
  const TextBox b = AdjustRotatedTextBox({0, 0, 60, 20}, 0, 40, 10);
  EXPECT_EQ(b.left, 10);
  EXPECT_EQ(b.top, 0);
  EXPECT_EQ(b.right, 60);
  EXPECT_EQ(b.bottom, 15);
}

TEST(RotatedText, QuarterTurnCentresAlongTheHeight) {
  // 900 tenths with pi taken as 3.1415927: sin is just below 1, so B = 29 and
  // cy*sin/2 = 5.99.. truncates to 5; A = 0. left += 20/2 - 5; bottom += -(11/2) + 0.
  const TextBox b = AdjustRotatedTextBox({0, 0, 20, 40}, 900, 30, 12);
  EXPECT_EQ(b.left, 5);
  EXPECT_EQ(b.bottom, 35);
}

TEST(RotatedText, TextWiderThanTheButtonLeavesThatEdge) {
  const TextBox b = AdjustRotatedTextBox({5, 5, 25, 15}, 0, 40, 10);
  EXPECT_EQ(b.left, 5);     // A = 40 is not less than the width 20
  EXPECT_EQ(b.bottom, 15);  // B = 0 < 10: -(10/2) + 5 = 0
}

TEST(RotatedText, FortyFiveDegreesTruncatesEachTerm) {
  // cx=40: A = B = 28 (28.28); cy=10: cy*sin/2 = 3.53 -> 3, cy*cos/2 -> 3.
  const TextBox b = AdjustRotatedTextBox({0, 0, 50, 50}, 450, 40, 10);
  EXPECT_EQ(b.left, (50 - 28) / 2 - 3);
  EXPECT_EQ(b.bottom, 50 - (50 - 28) / 2 + 3);
}

}  // namespace
}  // namespace tavrel
