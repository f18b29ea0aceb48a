/*
 * Tests how main-window button control ids map to key slots and skin keys. Ordinary key buttons
 * map to one slot below 0x100 in both banks. G-key buttons map to 0x100 plus their index in one
 * bank and 0x109 plus it in the other. Any other control, or 0, maps to kNoKeySlot.
 */
#include "mainwnd/key_buttons.h"

#include <gtest/gtest.h>

#include <set>

#include "mainwnd/key_button_ids.h"
#include "res/resource.h"

namespace tavrel::mainwnd {
namespace {

TEST(KeyButtons, EveryButtonHasItsOwnControlAndSlot) {
  // The G-key ids seed the set, so a key button reusing one of them fails too; the count of 113
  // covers both lists.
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
  // Skin keys are "KEY_" followed by the bank-A slot as three upper-case hex digits.
  const SlotCase cases[] = {
      {IDC_KEY_A, 0x01E, 0x01E, "KEY_01E"},
      {IDC_KEY_RIGHT_CTRL, 0x09D, 0x09D, "KEY_09D"},  // E0 1D folds to 9D
      {IDC_KEY_NUM_LOCK, 0x0C5, 0x0C5, "KEY_0C5"},
      {IDC_KEY_PAUSE, 0x045, 0x045, "KEY_045"},
      {IDC_KEY_PRINT_SCREEN, 0x0B7, 0x0B7, "KEY_0B7"},
      {IDC_KEY_NUM_ENTER, 0x09C, 0x09C, "KEY_09C"},
      {IDC_GKEY_1, 0x100, 0x109, nullptr},
      {IDC_GKEY_3, 0x102, 0x10B, nullptr},
      {IDC_GKEY_9, 0x108, 0x111, nullptr},  // the macro key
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
  for (int id : {IDC_D1, IDC_D6, IDC_FN, IDC_PROFILE_1, IDC_REPORT_1, IDC_MACRO, 0}) {
    EXPECT_EQ(KeySlotOfButton(id, false), kNoKeySlot) << id;
    EXPECT_EQ(KeySlotOfButton(id, true), kNoKeySlot) << id;
  }
}

TEST(KeyButtons, GKeySkinKeysCountFromOne) {
  // The index passed to GKeySkinKey starts at 0 while the name counts from 1; GKeyNumberOfButton
  // returns the 0-based index, 5 for G6.
  EXPECT_EQ(GKeySkinKey(0), "FUNC_G1");
  EXPECT_EQ(GKeySkinKey(8), "FUNC_G9");
  EXPECT_EQ(GKeyNumberOfButton(IDC_GKEY_6), 5);
}

}  // namespace
}  // namespace tavrel::mainwnd
