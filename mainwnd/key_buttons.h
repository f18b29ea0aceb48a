// The buttons of the keyboard picture and the key slot each one edits.
#pragma once
#include <array>
#include <string>

#include "model/key_codes.h"
#include "res/resource.h"

namespace tavrel::mainwnd {

struct KeyButton {
  int controlId;
  KeyCode code;  // set-1 make code, + 0x100 for E0-prefixed keys
};

constexpr int kKeyButtonCount = 104;
extern const std::array<KeyButton, kKeyButtonCount> kKeyButtons;

// G1..G9 in key order.
constexpr std::array<int, 9> kGKeyButtons = {IDC_GKEY_1, IDC_GKEY_2, IDC_GKEY_3, IDC_GKEY_4, IDC_GKEY_5,
                                             IDC_GKEY_6, IDC_GKEY_7, IDC_GKEY_8, IDC_GKEY_9};
constexpr int kMacroGKeyButton = IDC_GKEY_9;

constexpr int kNoKeySlot = -1;

// Position of a G-key button in kGKeyButtons, or -1.
int GKeyNumberOfButton(int controlId);
// Slot of G-key number i (0..8) in the given bank.
int GKeySlot(int gKeyNumber, bool bankB);
// The key slot a click on the control edits; kNoKeySlot for any other control.
int KeySlotOfButton(int controlId, bool bankB);

// Skin key of a key button: "KEY_" and the key slot as three upper-case hex digits.
std::string KeyButtonSkinKey(const KeyButton& button);
// Skin key of G-key number i (0..8): "FUNC_G1" .. "FUNC_G9".
std::string GKeySkinKey(int gKeyNumber);

}  // namespace tavrel::mainwnd
