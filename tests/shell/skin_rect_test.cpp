/*
 * Checks how ParseSkinRect turns "x,y,w,h" text into a SkinRect, and that IsUnplacedPosition looks
 * only at the position.
 */
#include "shell/skin_rect.h"

#include <gtest/gtest.h>

namespace tavrel {
namespace {

// One input text with the rectangle it must parse to.
struct RectCase {
  const char16_t* text;
  SkinRect expected;
};

TEST(SkinRect, ParsesLikeFourDecimalConversions) {
  // Leading spaces and signs are accepted, and parsing stops at the first number not directly
  // followed by a comma. Missing fields stay 1, and 99999999999 is clamped to 2147483647.
  const RectCase cases[] = {
      {u"10,20,30,40", {10, 20, 30, 40}},
      {u"5,6,7,8,anything after", {5, 6, 7, 8}},
      {u"1,1,1,1,x", {1, 1, 1, 1}},
      {u" 12, -3,+4,5", {12, -3, 4, 5}},
      {u"7,8", {7, 8, 1, 1}},       // fewer numbers: the rest keep the default
      {u"7 ,8,9,9", {7, 1, 1, 1}},  // a comma must follow the number directly
      {u"", {1, 1, 1, 1}},
      {u"abc", {1, 1, 1, 1}},
      {u"3,4,99999999999,6", {3, 4, 2147483647, 6}},
  };
  for (const auto& c : cases) {
    const SkinRect r = ParseSkinRect(c.text);
    // Streaming the input's length names the failing case, since the cases differ in length.
    EXPECT_EQ(r.x, c.expected.x) << std::u16string(c.text).size();
    EXPECT_EQ(r.y, c.expected.y);
    EXPECT_EQ(r.w, c.expected.w);
    EXPECT_EQ(r.h, c.expected.h);
  }
}

// Only x = 1 and y = 1 together count as unplaced; width and height do not matter, as "1,1,80,20"
// shows.
TEST(SkinRect, OnlyPositionOneOneIsUnplaced) {
  EXPECT_TRUE(IsUnplacedPosition(ParseSkinRect(kDefaultSkinRectText)));
  EXPECT_TRUE(IsUnplacedPosition(ParseSkinRect(u"1,1,80,20")));
  EXPECT_FALSE(IsUnplacedPosition(ParseSkinRect(u"2,1,1,1")));
  EXPECT_FALSE(IsUnplacedPosition(ParseSkinRect(u"1,2,1,1")));
}

}  // namespace
}  // namespace tavrel
