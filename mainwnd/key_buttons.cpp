/*
 * Maps the keyboard picture's button control ids to the key slots they edit and to the skin keys
 * that place them. Ordinary keys come from kKeyButtons, whose codes SlotOfCode turns into slots.
 * The nine G-keys take consecutive slots from kFirstGKeySlot, bank A first and bank B right after
 * it. KeySlotOfButton tries the G-keys before the key table, so the G-key slot wins for an id that
 * appears in both.
 */
#include "mainwnd/key_buttons.h"

#include <cstdio>

#include "mainwnd/key_button_ids.h"

namespace tavrel::mainwnd {

// clang-format off
const std::array<KeyButton, kKeyButtonCount> kKeyButtons = {{
    {IDC_KEY_A, 0x01E}, {IDC_KEY_B, 0x030}, {IDC_KEY_C, 0x02E}, {IDC_KEY_D, 0x020}, {IDC_KEY_E, 0x012},
    {IDC_KEY_F, 0x021}, {IDC_KEY_G, 0x022}, {IDC_KEY_H, 0x023}, {IDC_KEY_I, 0x017}, {IDC_KEY_J, 0x024},
    {IDC_KEY_K, 0x025}, {IDC_KEY_L, 0x026}, {IDC_KEY_M, 0x032}, {IDC_KEY_N, 0x031}, {IDC_KEY_O, 0x018},
    {IDC_KEY_P, 0x019}, {IDC_KEY_Q, 0x010}, {IDC_KEY_R, 0x013}, {IDC_KEY_S, 0x01F}, {IDC_KEY_T, 0x014},
    {IDC_KEY_U, 0x016}, {IDC_KEY_V, 0x02F}, {IDC_KEY_W, 0x011}, {IDC_KEY_X, 0x02D}, {IDC_KEY_Y, 0x015},
    {IDC_KEY_Z, 0x02C},
    {IDC_KEY_1, 0x002}, {IDC_KEY_2, 0x003}, {IDC_KEY_3, 0x004}, {IDC_KEY_4, 0x005}, {IDC_KEY_5, 0x006},
    {IDC_KEY_6, 0x007}, {IDC_KEY_7, 0x008}, {IDC_KEY_8, 0x009}, {IDC_KEY_9, 0x00A}, {IDC_KEY_0, 0x00B},
    {IDC_KEY_ENTER, 0x01C}, {IDC_KEY_ESC, 0x001}, {IDC_KEY_BACKSPACE, 0x00E}, {IDC_KEY_TAB, 0x00F},
    {IDC_KEY_SPACE, 0x039},
    {IDC_KEY_MINUS, 0x00C}, {IDC_KEY_EQUALS, 0x00D}, {IDC_KEY_LEFT_BRACKET, 0x01A},
    {IDC_KEY_RIGHT_BRACKET, 0x01B}, {IDC_KEY_BACKSLASH, 0x02B}, {IDC_KEY_SEMICOLON, 0x027},
    {IDC_KEY_QUOTE, 0x028}, {IDC_KEY_GRAVE, 0x029}, {IDC_KEY_COMMA, 0x033}, {IDC_KEY_PERIOD, 0x034},
    {IDC_KEY_SLASH, 0x035},
    {IDC_KEY_F1, 0x03B}, {IDC_KEY_F2, 0x03C}, {IDC_KEY_F3, 0x03D}, {IDC_KEY_F4, 0x03E}, {IDC_KEY_F5, 0x03F},
    {IDC_KEY_F6, 0x040}, {IDC_KEY_F7, 0x041}, {IDC_KEY_F8, 0x042}, {IDC_KEY_F9, 0x043}, {IDC_KEY_F10, 0x044},
    {IDC_KEY_F11, 0x057}, {IDC_KEY_F12, 0x058},
    {IDC_KEY_PRINT_SCREEN, 0x137}, {IDC_KEY_PAUSE, 0x045}, {IDC_KEY_INSERT, 0x152}, {IDC_KEY_DELETE, 0x153},
    {IDC_KEY_HOME, 0x147}, {IDC_KEY_END, 0x14F}, {IDC_KEY_PAGE_UP, 0x149}, {IDC_KEY_PAGE_DOWN, 0x151},
    {IDC_KEY_UP, 0x148}, {IDC_KEY_DOWN, 0x150}, {IDC_KEY_LEFT, 0x14B}, {IDC_KEY_RIGHT, 0x14D},
    {IDC_KEY_SCROLL_LOCK, 0x046}, {IDC_KEY_CAPS_LOCK, 0x03A}, {IDC_KEY_MENU, 0x15D},
    {IDC_KEY_LEFT_CTRL, 0x01D}, {IDC_KEY_RIGHT_CTRL, 0x11D}, {IDC_KEY_LEFT_SHIFT, 0x02A},
    {IDC_KEY_RIGHT_SHIFT, 0x036}, {IDC_KEY_LEFT_ALT, 0x038}, {IDC_KEY_RIGHT_ALT, 0x138},
    {IDC_KEY_LEFT_WIN, 0x15B}, {IDC_KEY_RIGHT_WIN, 0x15C},
    {IDC_KEY_NUM_1, 0x04F}, {IDC_KEY_NUM_2, 0x050}, {IDC_KEY_NUM_3, 0x051}, {IDC_KEY_NUM_4, 0x04B},
    {IDC_KEY_NUM_5, 0x04C}, {IDC_KEY_NUM_6, 0x04D}, {IDC_KEY_NUM_7, 0x047}, {IDC_KEY_NUM_8, 0x048},
    {IDC_KEY_NUM_9, 0x049}, {IDC_KEY_NUM_0, 0x052}, {IDC_KEY_NUM_LOCK, 0x145}, {IDC_KEY_NUM_ENTER, 0x11C},
    {IDC_KEY_NUM_DELETE, 0x053}, {IDC_KEY_NUM_DIVIDE, 0x135}, {IDC_KEY_NUM_MULTIPLY, 0x037},
    {IDC_KEY_NUM_MINUS, 0x04A}, {IDC_KEY_NUM_PLUS, 0x04E},
}};
// clang-format on

int GKeyNumberOfButton(int controlId) {
  for (size_t i = 0; i < kGKeyButtons.size(); ++i) {
    // The position in kGKeyButtons is the G-key number, so the array's order decides the
    // numbering: IDC_GKEY_1 is number 0.
    if (kGKeyButtons[i] == controlId) return static_cast<int>(i);
  }
  // -1 marks a control that is no G-key; KeySlotOfButton then falls back to the key table.
  return -1;
}

int GKeySlot(int gKeyNumber, bool bankB) {
  // Bank B starts right after bank A's nine slots: G3 (number 2) is kFirstGKeySlot + 2 in bank A
  // and kFirstGKeySlot + 9 + 2 in bank B.
  return kFirstGKeySlot + (bankB ? static_cast<int>(kGKeyButtons.size()) : 0) + gKeyNumber;
}

int KeySlotOfButton(int controlId, bool bankB) {
  const int gKey = GKeyNumberOfButton(controlId);
  if (gKey >= 0) return GKeySlot(gKey, bankB);
  for (const KeyButton& button : kKeyButtons) {
    // The first matching button decides, and its slot comes from its key code, not from its
    // position in the table.
    if (button.controlId == controlId) return SlotOfCode(button.code);
  }
  // Controls that are neither a G-key nor a key button edit no slot.
  return kNoKeySlot;
}

std::string KeyButtonSkinKey(const KeyButton& button) {
  char key[16];
  // %03X pads to at least three upper-case hex digits, so a slot of 30 gives "KEY_01E". The 16
  // bytes hold even an eight-digit value.
  std::snprintf(key, sizeof key, "KEY_%03X", static_cast<unsigned>(SlotOfCode(button.code)));
  return key;
}

std::string GKeySkinKey(int gKeyNumber) {
  char key[24];
  // Numbers are shown from 1, so G-key 0 reads "FUNC_G1".
  std::snprintf(key, sizeof key, "FUNC_G%d", gKeyNumber + 1);
  return key;
}

}  // namespace tavrel::mainwnd
