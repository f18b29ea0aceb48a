#include "mainwnd/key_buttons.h"

#include <gtest/gtest.h>

#include <set>

namespace tavrel::mainwnd {
namespace {

TEST(KeyButtons, EveryButtonHasItsOwnControlAndSlot) {
  std::set<int> controls(kGKeyButtons.begin(), kGKeyButtons.end());
  std::set<int> slots;
  for (const KeyButton& button : kKeyButtons) {
    EXPECT_TRUE(controls.insert(button.controlId).second) << button.controlId;
    const int slot = KeySlotOfButton(button.controlId, false);
    EXPECT_TRUE(slot >= 0 && slot < 0x100) << button.controlId;
    EXPECT_TRUE(slots.insert(slot).second) << button.controlId;
  }
  EXPECT_EQ(controls.size(), 113u);
}

struct SlotCase {
  int controlId;
  int slotBankA;
  int slotBankB;
  const char* skinKey;
};

TEST(KeyButtons, ResolvesKeysAndGKeysByBank) {
  const SlotCase cases[] = {
      {1058, 0x01E, 0x01E, "KEY_01E"},  // A
      {1089, 0x09D, 0x09D, "KEY_09D"},  // Right Ctrl: E0 1D folds to 9D
      {1104, 0x0C5, 0x0C5, "KEY_0C5"},  // Num Lock
      {1093, 0x045, 0x045, "KEY_045"},  // Pause
      {1091, 0x0B7, 0x0B7, "KEY_0B7"},  // Print Screen
      {1118, 0x09C, 0x09C, "KEY_09C"},  // keypad Enter
      {1000, 0x100, 0x109, nullptr},    // G1
      {1002, 0x102, 0x10B, nullptr},    // G3
      {1143, 0x108, 0x111, nullptr},    // G9, the macro key
  };
  for (const SlotCase& c : cases) {
    EXPECT_EQ(KeySlotOfButton(c.controlId, false), c.slotBankA) << c.controlId;
    EXPECT_EQ(KeySlotOfButton(c.controlId, true), c.slotBankB) << c.controlId;
    if (c.skinKey) {
      for (const KeyButton& button : kKeyButtons) {
        if (button.controlId == c.controlId) {
          EXPECT_EQ(KeyButtonSkinKey(button), c.skinKey);
        }
      }
    }
  }
}

TEST(KeyButtons, ControlsOutsideBothListsEditNothing) {
  for (int id : {1016, 1021, 1174, 1135, 1147, 1007, 0}) {
    EXPECT_EQ(KeySlotOfButton(id, false), kNoKeySlot) << id;
    EXPECT_EQ(KeySlotOfButton(id, true), kNoKeySlot) << id;
  }
}

TEST(KeyButtons, GKeySkinKeysCountFromOne) {
  EXPECT_EQ(GKeySkinKey(0), "FUNC_G1");
  EXPECT_EQ(GKeySkinKey(8), "FUNC_G9");
  EXPECT_EQ(GKeyNumberOfButton(1140), 5);
}

}  // namespace
}  // namespace tavrel::mainwnd
