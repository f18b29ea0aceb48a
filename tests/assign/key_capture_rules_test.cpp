// The key page's capture rules: what is swallowed and what is taken.
#include "assign/key_capture_rules.h"

#include <gtest/gtest.h>

namespace tavrel::assign {
namespace {

// Fixed test codes for a typed key and Print Screen.
constexpr KeyCode kA = 0x04, kPrintScreen = 0x137;

TEST(KeyCaptureRules, TypedKeys) {
  const KeyCode multimedia = CodeOfSlot(kMultimediaTable[0].slot);
  struct Case {
    const char* what;
    KeyCode code;
    bool press, wasDown, keyboardChecked;
    bool swallow, capture;
  };
  // Each case gives the code, whether it is a press, whether the key was already down, and whether
  // the keyboard box is checked, and then the expected swallow and capture. Only a first press
  // with the keyboard box checked is captured. Print Screen is captured on its release. Multimedia
  // codes and code 0 pass untouched.
  const Case cases[] = {
      {"first press", kA, true, false, true, true, true},
      {"auto-repeat", kA, true, true, true, true, false},
      {"release", kA, false, true, true, true, false},
      {"mouse box checked: swallowed, not taken", kA, true, false, false, true, false},
      {"Print Screen reports only its release", kPrintScreen, false, true, true, true, true},
      {"a multimedia key passes", multimedia, true, false, true, false, false},
      {"no code passes", 0, true, false, true, false, false},
  };
  for (const Case& c : cases) {
    const CaptureDecision d = DecideTypedKey(c.code, c.press, c.wasDown, c.keyboardChecked);
    EXPECT_EQ(d.swallow, c.swallow) << c.what;
    EXPECT_EQ(d.capture, c.capture) << c.what;
  }
}

TEST(KeyCaptureRules, SystemKeys) {
  KeyCode code = 0;
  EXPECT_TRUE(DecideSystemKey(kVirtualLeftWin, true, &code).capture);
  EXPECT_EQ(code, kKeyLeftWin);
  EXPECT_EQ(DecideSystemKey(kVirtualRightWin, true, &code).capture, true);
  EXPECT_EQ(code, kKeyRightWin);
  // DecideSystemKey writes the key's code through the pointer even on a release that is only
  // swallowed.
  const CaptureDecision released = DecideSystemKey(kVirtualApps, false, &code);
  EXPECT_TRUE(released.swallow) << "the shell never sees the release either";
  EXPECT_FALSE(released.capture);
  EXPECT_EQ(code, 0x15D);
  // A virtual key that is not one of the system keys is neither swallowed nor captured.
  const CaptureDecision other = DecideSystemKey(0x41, true, &code);
  EXPECT_FALSE(other.swallow);
  EXPECT_FALSE(other.capture);
}

}  // namespace
}  // namespace tavrel::assign
