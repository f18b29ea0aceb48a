/*
 * Tests ContrastRatio on fixed colour pairs, then ReadableOn, which must keep text that already
 * reads and otherwise return a colour that reaches the minimum ratio without becoming plain black
 * or white.
 */
#include "skinui/text_contrast.h"

#include <gtest/gtest.h>

namespace tavrel {
namespace {

constexpr uint32_t kWhite = 0xFFFFFF, kBlack = 0x000000;

TEST(TextContrast, RatiosOfKnownPairs) {
  EXPECT_NEAR(ContrastRatio(kBlack, kWhite), 21.0, 1e-9);
  EXPECT_NEAR(ContrastRatio(kWhite, kBlack), 21.0, 1e-9) << "the order does not matter";
  EXPECT_NEAR(ContrastRatio(0x808080, 0x808080), 1.0, 1e-9);
  EXPECT_NEAR(ContrastRatio(0x808080, kWhite), 3.95, 0.01);  // the usual grey text on white
  EXPECT_NEAR(ContrastRatio(0x767676, kWhite), 4.54, 0.01);
}

TEST(TextContrast, ReadableKeepsWhatReadsAndMovesTheRestJustFarEnough) {
  struct Case {
    const char* name;
    uint32_t text, background;
    double minRatio;
  };
  const Case cases[] = {
      {"grey on white is darkened", 0x808080, kWhite, 7.0},
      {"pale grey on white", 0xC8C8C8, kWhite, 4.5},
      {"dim text on a dark skin is lightened", 0x505050, 0x2A2622, 4.5},
      {"a coloured text keeps its hue", 0x0064FF, kWhite, 7.0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const uint32_t readable = ReadableOn(c.text, c.background, c.minRatio);
    EXPECT_GE(ContrastRatio(readable, c.background), c.minRatio);
    EXPECT_NE(readable, c.text);
    // Checks against the extreme for each background: black on white, and white on the dark skin
    // 0x2A2622.
    const uint32_t target = c.background == kWhite ? kBlack : kWhite;
    EXPECT_NE(readable, target) << "not pushed all the way to black or white";
    if (c.text == 0x0064FF) {
      // For the input 0x0064FF, the low byte (0xFF) starts above the high byte (0x00), and that
      // order must survive the change.
      EXPECT_GT(readable & 0xFF, (readable >> 16) & 0xFF) << "red stays above blue";
    }
  }
  EXPECT_EQ(ReadableOn(kBlack, kWhite, 7.0), kBlack) << "text that reads stays as it is";
  EXPECT_EQ(ReadableOn(0xFF123456, kWhite, 4.5), 0x123456u) << "the unused top byte is dropped";
  // A ratio of 30 is above the maximum of 21, so no colour reaches it.
  EXPECT_EQ(ReadableOn(0x808080, 0x808080, 30.0), kBlack) << "out of reach: black on light";
}

}  // namespace
}  // namespace tavrel
