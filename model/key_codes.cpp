/*
 * Translates among the program's key codes, descriptor slots, virtual-key codes, device usage
 * bytes, usage pages, list positions and the three-byte matrix entries. Each key has one slot:
 * SlotOfCode and CodeOfSlot carry a code to its slot and back, and the lookups by virtual key,
 * usage byte and list position read the descriptor table that Tables builds from kKeys on the
 * first call to TheTables. Scans go in slot order, so where two slots share a value the lower slot
 * answers. Unknown input gives 0, -1, kNoKey or kNoListPosition, never an error.
 */
#include "model/key_codes.h"

#include <utility>

#include "model/little_endian.h"

namespace tavrel {
namespace {

// The keys of the keyboard by slot: list position, primary VK, secondary VK
// (NumLock off), device usage byte and the language key of the name.
constexpr std::pair<int, KeyDescriptor> kKeys[] = {
    {0x01, {37, 0x1B, 0x1B, 0x29, "IDS_KEYBOARD_ESC"}},
    {0x02, {26, 0x31, 0x31, 0x1E, "IDS_KEYBOARD_1"}},
    {0x03, {27, 0x32, 0x32, 0x1F, "IDS_KEYBOARD_2"}},
    {0x04, {28, 0x33, 0x33, 0x20, "IDS_KEYBOARD_3"}},
    {0x05, {29, 0x34, 0x34, 0x21, "IDS_KEYBOARD_4"}},
    {0x06, {30, 0x35, 0x35, 0x22, "IDS_KEYBOARD_5"}},
    {0x07, {31, 0x36, 0x36, 0x23, "IDS_KEYBOARD_6"}},
    {0x08, {32, 0x37, 0x37, 0x24, "IDS_KEYBOARD_7"}},
    {0x09, {33, 0x38, 0x38, 0x25, "IDS_KEYBOARD_8"}},
    {0x0A, {34, 0x39, 0x39, 0x26, "IDS_KEYBOARD_9"}},
    {0x0B, {35, 0x30, 0x30, 0x27, "IDS_KEYBOARD_0"}},
    {0x0C, {41, 0xBD, 0xBD, 0x2D, "IDS_KEYBOARD_MINUS"}},
    {0x0D, {42, 0xBB, 0xBB, 0x2E, "IDS_KEYBOARD_EQU"}},
    {0x0E, {38, 0x08, 0x08, 0x2A, "IDS_KEYBOARD_BS"}},
    {0x0F, {39, 0x09, 0x09, 0x2B, "IDS_KEYBOARD_TAB"}},
    {0x10, {16, 0x51, 0x51, 0x14, "IDS_KEYBOARD_Q"}},
    {0x11, {22, 0x57, 0x57, 0x1A, "IDS_KEYBOARD_W"}},
    {0x12, {4, 0x45, 0x45, 0x08, "IDS_KEYBOARD_E"}},
    {0x13, {17, 0x52, 0x52, 0x15, "IDS_KEYBOARD_R"}},
    {0x14, {19, 0x54, 0x54, 0x17, "IDS_KEYBOARD_T"}},
    {0x15, {24, 0x59, 0x59, 0x1C, "IDS_KEYBOARD_Y"}},
    {0x16, {20, 0x55, 0x55, 0x18, "IDS_KEYBOARD_U"}},
    {0x17, {8, 0x49, 0x49, 0x0C, "IDS_KEYBOARD_I"}},
    {0x18, {14, 0x4F, 0x4F, 0x12, "IDS_KEYBOARD_O"}},
    {0x19, {15, 0x50, 0x50, 0x13, "IDS_KEYBOARD_P"}},
    {0x1A, {43, 0xDB, 0xDB, 0x2F, "IDS_KEYBOARD_SB1"}},
    {0x1B, {44, 0xDD, 0xDD, 0x30, "IDS_KEYBOARD_SB2"}},
    {0x1C, {36, 0x0D, 0x0D, 0x28, "IDS_KEYBOARD_ENTER"}},
    {0x1D, {98, 0xA2, 0xA2, 0xE0, "IDS_KEYBOARD_LCTRL"}},
    {0x1E, {0, 0x41, 0x41, 0x04, "IDS_KEYBOARD_A"}},
    {0x1F, {18, 0x53, 0x53, 0x16, "IDS_KEYBOARD_S"}},
    {0x20, {3, 0x44, 0x44, 0x07, "IDS_KEYBOARD_D"}},
    {0x21, {5, 0x46, 0x46, 0x09, "IDS_KEYBOARD_F"}},
    {0x22, {6, 0x47, 0x47, 0x0A, "IDS_KEYBOARD_G"}},
    {0x23, {7, 0x48, 0x48, 0x0B, "IDS_KEYBOARD_H"}},
    {0x24, {9, 0x4A, 0x4A, 0x0D, "IDS_KEYBOARD_J"}},
    {0x25, {10, 0x4B, 0x4B, 0x0E, "IDS_KEYBOARD_K"}},
    {0x26, {11, 0x4C, 0x4C, 0x0F, "IDS_KEYBOARD_L"}},
    {0x27, {46, 0xBA, 0xBA, 0x33, "IDS_KEYBOARD_SEM"}},
    {0x28, {47, 0xDE, 0xDE, 0x34, "IDS_KEYBOARD_QUOT"}},
    {0x29, {48, 0xC0, 0xC0, 0x35, "IDS_KEYBOARD_AID1"}},
    {0x2A, {99, 0xA0, 0xA0, 0xE1, "IDS_KEYBOARD_LSHIFT"}},
    {0x2B, {45, 0xDC, 0xDC, 0x31, "IDS_KEYBOARD_AV"}},
    {0x2C, {25, 0x5A, 0x5A, 0x1D, "IDS_KEYBOARD_Z"}},
    {0x2D, {23, 0x58, 0x58, 0x1B, "IDS_KEYBOARD_X"}},
    {0x2E, {2, 0x43, 0x43, 0x06, "IDS_KEYBOARD_C"}},
    {0x2F, {21, 0x56, 0x56, 0x19, "IDS_KEYBOARD_V"}},
    {0x30, {1, 0x42, 0x42, 0x05, "IDS_KEYBOARD_B"}},
    {0x31, {13, 0x4E, 0x4E, 0x11, "IDS_KEYBOARD_N"}},
    {0x32, {12, 0x4D, 0x4D, 0x10, "IDS_KEYBOARD_M"}},
    {0x33, {49, 0xBC, 0xBC, 0x36, "IDS_KEYBOARD_COMMA"}},
    {0x34, {50, 0xBE, 0xBE, 0x37, "IDS_KEYBOARD_PER"}},
    {0x35, {51, 0xBF, 0xBF, 0x38, "IDS_KEYBOARD_VIR"}},
    {0x36, {103, 0xA1, 0xA1, 0xE5, "IDS_KEYBOARD_RSHIFT"}},
    {0x37, {81, 0x6A, 0x6A, 0x55, "IDS_KEYBOARD_S_AST"}},
    {0x38, {100, 0xA4, 0xA4, 0xE2, "IDS_KEYBOARD_LALT"}},
    {0x39, {40, 0x20, 0x20, 0x2C, "IDS_KEYBOARD_SPACE"}},
    {0x3A, {78, 0x14, 0x14, 0x39, "IDS_KEYBOARD_CAPS"}},
    {0x3B, {52, 0x70, 0x70, 0x3A, "IDS_KEYBOARD_F1"}},
    {0x3C, {53, 0x71, 0x71, 0x3B, "IDS_KEYBOARD_F2"}},
    {0x3D, {54, 0x72, 0x72, 0x3C, "IDS_KEYBOARD_F3"}},
    {0x3E, {55, 0x73, 0x73, 0x3D, "IDS_KEYBOARD_F4"}},
    {0x3F, {56, 0x74, 0x74, 0x3E, "IDS_KEYBOARD_F5"}},
    {0x40, {57, 0x75, 0x75, 0x3F, "IDS_KEYBOARD_F6"}},
    {0x41, {58, 0x76, 0x76, 0x40, "IDS_KEYBOARD_F7"}},
    {0x42, {59, 0x77, 0x77, 0x41, "IDS_KEYBOARD_F8"}},
    {0x43, {60, 0x78, 0x78, 0x42, "IDS_KEYBOARD_F9"}},
    {0x44, {61, 0x79, 0x79, 0x43, "IDS_KEYBOARD_F10"}},
    {0x45, {65, 0x13, 0x13, 0x48, "IDS_KEYBOARD_PAUSE"}},
    {0x46, {77, 0x91, 0x91, 0x47, "IDS_KEYBOARD_SCROLL"}},
    {0x47, {91, 0x67, 0x24, 0x5F, "IDS_KEYBOARD_S_7"}},
    {0x48, {92, 0x68, 0x26, 0x60, "IDS_KEYBOARD_S_8"}},
    {0x49, {93, 0x69, 0x21, 0x61, "IDS_KEYBOARD_S_9"}},
    {0x4A, {82, 0x6D, 0x6D, 0x56, "IDS_KEYBOARD_S_MINUS"}},
    {0x4B, {88, 0x64, 0x25, 0x5C, "IDS_KEYBOARD_S_4"}},
    {0x4C, {89, 0x65, 0x0C, 0x5D, "IDS_KEYBOARD_S_5"}},
    {0x4D, {90, 0x66, 0x27, 0x5E, "IDS_KEYBOARD_S_6"}},
    {0x4E, {83, 0x6B, 0x6B, 0x57, "IDS_KEYBOARD_S_PLUS"}},
    {0x4F, {85, 0x61, 0x23, 0x59, "IDS_KEYBOARD_S_1"}},
    {0x50, {86, 0x62, 0x28, 0x5A, "IDS_KEYBOARD_S_2"}},
    {0x51, {87, 0x63, 0x22, 0x5B, "IDS_KEYBOARD_S_3"}},
    {0x52, {94, 0x60, 0x2D, 0x62, "IDS_KEYBOARD_S_0"}},
    {0x53, {95, 0x6E, 0x2E, 0x63, "IDS_KEYBOARD_S_DEL"}},
    {0x54, {0x8012, 0x2C, 0x2C, 0x00, "IDS_KEYBOARD_SYSREQ"}},
    {0x56, {96, 0xE2, 0xE2, 0x64, "IDS_KEYBOARD_K45"}},
    {0x57, {62, 0x7A, 0x7A, 0x44, "IDS_KEYBOARD_F11"}},
    {0x58, {63, 0x7B, 0x7B, 0x45, "IDS_KEYBOARD_F12"}},
    {0x64, {0x802D, 0x7C, 0x7C, 0x00, ""}},
    {0x70, {0x8018, 0xFF, 0xFF, 0x88, "IDS_KEYBOARD_ROMA"}},
    {0x71, {0x8019, 0xE9, 0xE9, 0x91, "IDS_KEYBOARD_KL"}},
    {0x72, {0x801A, 0xFF, 0xFF, 0x90, "IDS_KEYBOARD_KR"}},
    {0x73, {0x8014, 0xC1, 0xC1, 0x87, "IDS_KEYBOARD_K56"}},
    {0x79, {0x8017, 0xFF, 0xFF, 0x8A, "IDS_KEYBOARD_CHG"}},
    {0x7B, {0x8016, 0xEB, 0xEB, 0x8B, "IDS_KEYBOARD_N_CHG"}},
    {0x7D, {0x8013, 0xFF, 0xFF, 0x89, "IDS_KEYBOARD_K14"}},
    {0x7E, {0x8015, 0xC2, 0xC2, 0x85, "IDS_KEYBOARD_K107"}},
    {0x90, {0x8021, 0xB1, 0xB1, 0xD0, "MEDIA_PREV_TRACK_4"}},
    {0x99, {0x8022, 0xB0, 0xB0, 0xD1, "MEDIA_Next_TRACK_5"}},
    {0x9C, {84, 0x0D, 0x0D, 0x58, "IDS_KEYBOARD_S_ENTER"}},
    {0x9D, {102, 0xA3, 0xA3, 0xE4, "IDS_KEYBOARD_RCTRL"}},
    {0xA0, {0x8025, 0xAD, 0xAD, 0xCD, "MEDIA_MUTE_8"}},
    {0xA1, {0x801C, 0xB7, 0xB7, 0xC4, "MEDIA_CALC_17"}},
    {0xA2, {0x801F, 0xB3, 0xB3, 0xCE, "MEDIA_PALY_PAUSE_2"}},
    {0xA4, {0x8020, 0xB2, 0xB2, 0xCF, "MEDIA_STOP_PALY_3"}},
    {0xAE, {0x8024, 0xAE, 0xAE, 0xC1, "MEDIA_V_LOW_6"}},
    {0xB0, {0x8023, 0xAF, 0xAF, 0xC0, "MEDIA_V_ADD_7"}},
    {0xB2, {0x8026, 0xAC, 0xAC, 0xC7, "MEDIA_WWW_HOME_9"}},
    {0xB5, {80, 0x6F, 0x6F, 0x54, "IDS_KEYBOARD_S_VIR"}},
    {0xB6, {103, 0xA1, 0xA1, 0xE5, "IDS_KEYBOARD_RSHIFT"}},
    {0xB7, {64, 0x2C, 0x2C, 0x46, "IDS_KEYBOARD_PRINT"}},
    {0xB8, {104, 0xA5, 0xA5, 0xE6, "IDS_KEYBOARD_RALT"}},
    {0xC5, {79, 0x90, 0x90, 0x53, "IDS_KEYBOARD_NUM"}},
    {0xC6, {66, 0x03, 0x03, 0x48, "IDS_KEYBOARD_BREAK"}},
    {0xC7, {69, 0x24, 0x24, 0x4A, "IDS_KEYBOARD_HOME"}},
    {0xC8, {73, 0x26, 0x26, 0x52, "IDS_KEYBOARD_UP"}},
    {0xC9, {71, 0x21, 0x21, 0x4B, "IDS_KEYBOARD_PAGE_UP"}},
    {0xCB, {75, 0x25, 0x25, 0x50, "IDS_KEYBOARD_LEFT"}},
    {0xCD, {76, 0x27, 0x27, 0x4F, "IDS_KEYBOARD_RIGHT"}},
    {0xCF, {70, 0x23, 0x23, 0x4D, "IDS_KEYBOARD_END"}},
    {0xD0, {74, 0x28, 0x28, 0x51, "IDS_KEYBOARD_DOWN"}},
    {0xD1, {72, 0x22, 0x22, 0x4E, "IDS_KEYBOARD_PAGE_DOWN"}},
    {0xD2, {67, 0x2D, 0x2D, 0x49, "IDS_KEYBOARD_INSERT"}},
    {0xD3, {68, 0x2E, 0x2E, 0x4C, "IDS_KEYBOARD_DELETE"}},
    {0xDB, {101, 0x5B, 0x5B, 0xE3, "IDS_KEYBOARD_LWIN"}},
    {0xDC, {105, 0x5C, 0x5C, 0xE7, "IDS_KEYBOARD_RWIN"}},
    {0xDD, {97, 0x5D, 0x5D, 0x65, "IDS_KEYBOARD_APP"}},
    {0xDE, {0x8001, 0xFF, 0xFF, 0x81, "IDS_KEYBOARD_POWER"}},
    {0xDF, {0x8002, 0x5F, 0x5F, 0x82, "IDS_KEYBOARD_SLEEP"}},
    {0xE1, {109, 0xD1, 0xD1, 0xF4, "IDS_KEYBOARD_ROLL_UP"}},
    {0xE2, {110, 0xD2, 0xD2, 0xF5, "IDS_KEYBOARD_ROLL_DOWN"}},
    {0xE3, {0x8003, 0xFF, 0xFF, 0x83, "IDS_KEYBOARD_WAKE"}},
    {0xE5, {0x802C, 0xAA, 0xAA, 0xC6, "MEDIA_WWW_SEARCH_15"}},
    {0xE6, {0x802B, 0xAB, 0xAB, 0xCC, "MEDIA_WWW_FAVORITE_14"}},
    {0xE7, {0x8027, 0xA8, 0xA8, 0xCB, "MEDIA_WWW_REFRESH_10"}},
    {0xE8, {0x8028, 0xA9, 0xA9, 0xCA, "MEDIA_WWW_STOP_11"}},
    {0xE9, {0x802A, 0xA7, 0xA7, 0xC9, "MEDIA_WWW_FORWARD_13"}},
    {0xEA, {0x8029, 0xA6, 0xA6, 0xC8, "MEDIA_WWW_BACK_12"}},
    {0xEB, {0x801B, 0xB6, 0xB6, 0xC5, "MEDIA_MY_PC_16"}},
    {0xEC, {0x801D, 0xB4, 0xB4, 0xC3, "MEDIA_MAIL_18"}},
    {0xED, {0x801E, 0xB5, 0xB5, 0xC2, "MEDIA_PALYER_1"}},
    {0xEE, {0x8005, 0x88, 0x88, 0x00, "IDS_KEYBOARD_MOU_PANLEFT"}},
    {0xEF, {0x8006, 0x89, 0x89, 0x00, "IDS_KEYBOARD_MOU_PANRIGHT"}},
    {0xF0, {0x8004, 0x8A, 0x8A, 0x00, "IDS_KEYBOARD_MOU_DBCLICK"}},
    {0xF1, {106, 0x01, 0x01, 0xF1, "IDS_KEYBOARD_MOU_LEFT"}},
    {0xF2, {107, 0x02, 0x02, 0xF2, "IDS_KEYBOARD_MOU_RIGHT"}},
    {0xF3, {108, 0x04, 0x04, 0xF3, "IDS_KEYBOARD_MOU_MIDDLE"}},
    {0xF4, {0x8007, 0x8B, 0x8B, 0xD2, "IDS_KEYBOARD_FUNC_ZOOMOUT"}},
    {0xF5, {0x8008, 0x8C, 0x8C, 0xD3, "IDS_KEYBOARD_FUNC_ZOOMIN"}},
    {0xF6, {0x8009, 0x97, 0x97, 0x00, "IDS_KEYBOARD_FUNC_COPY"}},
    {0xF7, {0x800A, 0x98, 0x98, 0x00, "IDS_KEYBOARD_FUNC_CUT"}},
    {0xF8, {0x800B, 0x99, 0x99, 0x00, "IDS_KEYBOARD_FUNC_PASTE"}},
    {0xF9, {0x800C, 0x9A, 0x9A, 0x00, "IDS_KEYBOARD_FUNC_MINI"}},
    {0xFA, {0x800D, 0x9B, 0x9B, 0x00, "IDS_KEYBOARD_FUNC_MAXI"}},
    {0xFB, {0x800E, 0x9C, 0x9C, 0xD4, "IDS_KEYBOARD_FUNC_WORD"}},
    {0xFC, {0x800F, 0x9D, 0x9D, 0xD5, "IDS_KEYBOARD_FUNC_EXCEL"}},
    {0xFD, {0x8010, 0x9E, 0x9E, 0x00, "IDS_KEYBOARD_FUNC_POWERPOINT"}},
    {0xFE, {0x8011, 0x9F, 0x9F, 0x00, "IDS_KEYBOARD_FUNC_CALENDAR"}},
};

// The descriptor of every slot kKeys leaves empty and of any slot out of range; its
// kNoListPosition is the mark the lookups test to tell an empty slot from a key.
const KeyDescriptor kNoKey{kNoListPosition, 0, 0, 0, ""};

// slotOfVk gives, for each virtual-key code, the slot of its key, and 0 for none; slot 0 holds no
// key in kKeys.
struct Tables {
  std::array<KeyDescriptor, kDescriptorSlots> descriptors;
  std::array<uint8_t, 256> slotOfVk{};

  Tables() {
    descriptors.fill(kNoKey);
    for (const auto& [slot, descriptor] : kKeys) descriptors[slot] = descriptor;
    // Inverse of the primary VK column; the first slot wins, then the choices
    // below settle the codes the column leaves ambiguous or silent.
    for (int slot = kDescriptorSlots - 1; slot > 0; --slot) {
      const KeyDescriptor& d = descriptors[slot];
      // Walking from the highest slot down lets lower slots overwrite higher ones: VK 0x0D is the
      // primary of slots 0x1C and 0x9C, and 0x1C is written last. Slot 0 is never visited, and
      // entries with VK 0xFF are skipped, so slotOfVk[0xFF] stays 0.
      if (d.listPosition != kNoListPosition && d.primaryVk != 0xFF) slotOfVk[d.primaryVk] = uint8_t(slot);
    }
    // clang-format off
    const std::pair<uint8_t, uint8_t> choices[] = {
        {0x0D, 0x1C},  // VK_RETURN: main Enter, not keypad Enter
        {0x2C, 0xB7},  // VK_SNAPSHOT: Print Screen, not SysReq
        {0xA1, 0x36},  // VK_RSHIFT
        {0x10, 0x2A}, {0x11, 0x1D}, {0x12, 0x38},  // generic Shift, Ctrl, Alt: the left keys
        {0x03, 0xC6},  // VK_CANCEL: Break
        {0x21, 0xC9}, {0x22, 0xD1}, {0x23, 0xCF}, {0x24, 0xC7}, {0x25, 0xCB},
        {0x26, 0xC8}, {0x27, 0xCD}, {0x28, 0xD0}, {0x2D, 0xD2}, {0x2E, 0xD3},
        {0x0C, 0}, {0x01, 0}, {0x02, 0}, {0x04, 0},  // VK_CLEAR and the mouse buttons
        {0x8B, 0xD2}, {0x8C, 0xD3}, {0x9C, 0xD4}, {0x9D, 0xD5},
    };
    // clang-format on
    for (const auto& [vk, slot] : choices) slotOfVk[vk] = slot;
  }
};

// A function-local static: C++ runs the constructor once, on the first call, even when first calls
// come from several threads at once.
const Tables& TheTables() {
  static const Tables tables;
  return tables;
}

// Consumer page usages of the pseudo usages 0xC0..0xDF.
constexpr uint16_t kConsumerOfPseudo[32] = {0x0E9, 0x0EA, 0x183, 0x18A, 0x192, 0x194, 0x221, 0x223, 0x224, 0x225, 0x226,
                                            0x227, 0x22A, 0x0E2, 0x0CD, 0x0B7, 0x0B6, 0x0B5, 0,     0,     0,     0,
                                            0,     0,     0,     0,     0,     0,     0,     0,     0,     0};

// First slot in slot order whose usage byte matches, as a code: 0xE5 is the usage of slots 0x36
// and 0xB6, so the answer is 0x36. Usages outside 1..0xFF give 0, so descriptors with usage 0 are
// never found.
KeyCode CodeOfUsageByte(int usage) {
  if (usage <= 0 || usage > 0xFF) return 0;
  const auto& descriptors = TheTables().descriptors;
  for (int slot = 0; slot < kDescriptorSlots; ++slot) {
    if (descriptors[slot].listPosition != kNoListPosition && descriptors[slot].usage == usage) return CodeOfSlot(slot);
  }
  return 0;
}

// Index of the usage in kConsumerOfPseudo plus 0xC0: 0x0E2 sits at index 13 and gives 0xCD. Usage
// 0 is refused first, so the zero-filled tail never matches.
int PseudoUsageOfConsumer(int consumerUsage) {
  if (consumerUsage == 0) return 0;
  for (int p = 0; p < 32; ++p) {
    if (kConsumerOfPseudo[p] == consumerUsage) return 0xC0 + p;
  }
  return 0;
}

}  // namespace

// Bit i of a modifier mask stands for entry i; ModifierCodeOfMask and ModifierMaskOfCode both read
// this order.
const std::array<KeyCode, 8> kModifierBitCodes = {kKeyLeftCtrl,  kKeyLeftShift,  kKeyLeftAlt,  kKeyLeftWin,
                                                  kKeyRightCtrl, kKeyRightShift, kKeyRightAlt, kKeyRightWin};

// clang-format off
const std::array<MultimediaFunction, kMultimediaCount> kMultimediaTable = {{
    {0x183, 0xED}, {0x0CD, 0xA2}, {0x0B7, 0xA4}, {0x0B6, 0x90}, {0x0B5, 0x99}, {0x0EA, 0xAE},
    {0x0E9, 0xB0}, {0x0E2, 0xA0}, {0x223, 0xB2}, {0x227, 0xE7}, {0x226, 0xE8}, {0x224, 0xEA},
    {0x225, 0xE9}, {0x22A, 0xE6}, {0x221, 0xE5}, {0x194, 0xEB}, {0x192, 0xA1}, {0x18A, 0xEC},
}};
// clang-format on

int SlotOfCode(KeyCode code) {
  // Codes below 0x100 are their own slot; 0x100..0x1FF drop 0x80 and wrap at 256, so 0x148 gives
  // 0xC8; 0x200..0x2FF drop 0x100, so 0x205 gives 0x105; from 0x300 there is no slot.
  if (code < 0x100) return code;
  if (code < 0x200) return (code - 0x80) % 256;
  if (code < 0x300) return code - 0x100;
  return -1;
}

// Slots below 0x80 are their own code, 0x80..0xFF move up by 0x80 (0xC8 gives 0x148), and from
// 0x100 up to kSlotsPerBlock they move up by 0x100; anything else gives 0.
KeyCode CodeOfSlot(int slot) {
  if (slot < 0) return 0;
  if (slot < 0x80) return KeyCode(slot);
  if (slot < 0x100) return KeyCode(slot + 0x80);
  if (slot < kSlotsPerBlock) return KeyCode(slot + 0x100);
  return 0;
}

// The range check turns the -1 of SlotOfCode, or a slot past the table, into kNoKey.
const KeyDescriptor& DescriptorOfSlot(int slot) {
  if (slot < 0 || slot >= kDescriptorSlots) return kNoKey;
  return TheTables().descriptors[slot];
}

const KeyDescriptor& DescriptorOfCode(KeyCode code) { return DescriptorOfSlot(SlotOfCode(code)); }

// 0 when no key has this virtual key or a choice in Tables cleared it; callers take slot 0 as
// none.
uint8_t SlotOfVirtualKey(uint8_t vk) { return TheTables().slotOfVk[vk]; }

// By usage byte: 0x81..0x83 go to the system page, 0xF1..0xF8 to the mouse, 0 and 0xFF to none,
// the rest to the keyboard page. Slot 0xDE has usage 0x81, so code 0x15E is on the system page.
Usage UsageOfCode(KeyCode code) {
  const uint8_t usage = DescriptorOfCode(code).usage;
  if (usage == 0x00 || usage == 0xFF) return {kUsageNone, 0};
  if (usage >= 0x81 && usage <= 0x83) return {kUsageSystem, usage};
  if (usage >= 0xF1 && usage <= 0xF8) return {kUsageMouse, usage};
  return {kUsageKeyboard, usage};
}

// Consumer usages go through their pseudo usage byte: 0x0E2 gives 0xCD, whose key is slot 0xA0, so
// the code is 0x120. System values count only in 0x81..0x83; other pages give 0.
KeyCode CodeOfUsage(int page, int value) {
  switch (page) {
    case kUsageKeyboard: return CodeOfUsageByte(value);
    case kUsageSystem: return value >= 0x81 && value <= 0x83 ? CodeOfUsageByte(value) : 0;
    case kUsageConsumer: return CodeOfUsageByte(PseudoUsageOfConsumer(value));
    default: return 0;
  }
}

// Inverse of PseudoUsageOfConsumer: 0xCD gives 0x0E2; bytes outside 0xC0..0xDF and the unassigned
// ones from 0xD2 on give 0.
uint16_t ConsumerUsageOfPseudo(uint8_t pseudoUsage) {
  if (pseudoUsage < 0xC0 || pseudoUsage > 0xDF) return 0;
  return kConsumerOfPseudo[pseudoUsage - 0xC0];
}

// Only the lowest set bit counts: mask 0x06 gives entry 1, kKeyLeftShift; mask 0 gives 0.
KeyCode ModifierCodeOfMask(uint8_t mask) {
  for (int bit = 0; bit < 8; ++bit) {
    if (mask & (1u << bit)) return kModifierBitCodes[bit];
  }
  return 0;
}

uint8_t ModifierMaskOfCode(KeyCode code) {
  for (int bit = 0; bit < 8; ++bit) {
    if (kModifierBitCodes[bit] == code) return uint8_t(1u << bit);
  }
  return 0;
}

// Byte 0 picks the kind; bytes 1 and 2 are its arguments, or, for kinds 3 and 4, one 16-bit value
// read by ReadU16.
KeyCode CodeOfMatrix(const uint8_t matrix[3]) {
  const uint8_t kind = matrix[0], b1 = matrix[1], b2 = matrix[2];
  const int word = ReadU16(matrix + 1);
  switch (kind) {
    case 1:
      // Mouse: byte 1 equal to 1 picks a button by bit value 1, 2 or 4; byte 1 equal to 5 picks
      // the wheel, 1 up and 0xFF down.
      if (b1 == 1) return b2 == 1 ? kKeyMouseLeft : b2 == 2 ? kKeyMouseRight : b2 == 4 ? kKeyMouseMiddle : 0;
      if (b1 == 5) return b2 == 1 ? kKeyWheelUp : b2 == 0xFF ? kKeyWheelDown : 0;
      return 0;
    // Byte 1 equal to 2 makes byte 2 a usage byte; any other byte 1 makes it a modifier mask, of
    // which only the lowest bit is kept.
    case 2: return b1 == 2 ? CodeOfUsageByte(b2) : ModifierCodeOfMask(b2);
    case 3: return CodeOfUsageByte(PseudoUsageOfConsumer(word));
    case 4: return word >= 0x81 && word <= 0x83 ? CodeOfUsageByte(word) : 0;
    // Byte 2 from 1 to kGKeyCount: 1 gives code 0x200, whose slot is 0x100.
    case 6: return b1 == 0xA2 && b2 >= 1 && b2 <= kGKeyCount ? KeyCode(0x1FF + b2) : 0;
    default: return 0;  // macros, keyboard functions and empty positions name no key
  }
}

// Bits 16..24 of lParam hold the scan code with the extended flag as 0x100, so an extended scan
// 0x48 gives code 0x148.
KeyCode CodeOfKeyMessage(uint32_t vk, uint32_t lParam) {
  const KeyCode scan = KeyCode((lParam >> 16) & 0x1FF);
  const uint8_t vkSlot = SlotOfVirtualKey(uint8_t(vk));
  const KeyCode fallback = vkSlot ? CodeOfSlot(vkSlot) : 0;
  // Right Shift and VK 0xFF keep the scan code whatever the VK says.
  if (scan == kKeyRightShift || vk == 0xFF) return scan;
  if ((scan & 0xFF) == 0) return fallback;
  const KeyDescriptor& d = DescriptorOfCode(scan);
  // The scan is kept when its descriptor lists this VK as primary or secondary: keypad 8 with
  // NumLock off sends scan 0x48 and VK 0x26, the secondary VK of slot 0x48, so the answer is 0x48.
  if (d.listPosition != kNoListPosition && (d.primaryVk == vk || d.secondaryVk == vk)) return scan;
  // Otherwise the scan still wins when the VK's slot equals its low byte; else the VK's slot
  // decides, or 0 when the VK has none.
  if (vkSlot == (scan & 0xFF)) return scan;
  return fallback;
}

uint16_t ListPositionOfCode(KeyCode code) { return DescriptorOfCode(code).listPosition; }

// First slot with this position: 103 belongs to slots 0x36 and 0xB6, so it gives 0x36. The empty
// mark is refused first, since every empty slot carries it.
KeyCode CodeOfListPosition(uint16_t position) {
  if (position == kNoListPosition) return 0;
  const auto& descriptors = TheTables().descriptors;
  for (int slot = 0; slot < kDescriptorSlots; ++slot) {
    if (descriptors[slot].listPosition == position) return CodeOfSlot(slot);
  }
  return 0;
}

// Compares codes, not slots: the entry with slot 0xED matches code 0x16D only.
bool IsMultimediaCode(KeyCode code) {
  for (const MultimediaFunction& f : kMultimediaTable) {
    if (CodeOfSlot(f.slot) == code) return true;
  }
  return false;
}

}  // namespace tavrel
