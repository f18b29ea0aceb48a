/*
 * Checks the key-code tables from each direction they are read: descriptor slots against codes,
 * HID usages on the keyboard, system, consumer and mouse pages, three-byte matrix entries,
 * modifier bits, Windows virtual keys and key messages, and list positions. HasKey is the filter
 * the loops share: a slot counts as a key only when its descriptor has a list position. Where
 * several slots carry one usage, virtual key or list position, the reverse lookup must land on the
 * earliest of them.
 */
#include "model/key_codes.h"

#include <gtest/gtest.h>

#include <set>

namespace tavrel {
namespace {

bool HasKey(int slot) { return DescriptorOfSlot(slot).listPosition != kNoListPosition; }

TEST(KeyCodes, EveryDefinedSlotRoundTripsThroughItsCode) {
  int keys = 0;
  for (int slot = 0; slot < kDescriptorSlots; ++slot) {
    if (!HasKey(slot)) continue;
    ++keys;
    EXPECT_EQ(SlotOfCode(CodeOfSlot(slot)), slot) << std::hex << slot;
  }
  // Pins the count of defined keys, so a descriptor row that is added or lost fails here even if
  // every row round-trips.
  EXPECT_EQ(keys, 157);
  for (int g = 0; g < kGKeyCount; ++g) {
    EXPECT_EQ(SlotOfCode(KeyCode(kKeyFirstGKey + g)), kFirstGKeySlot + g);
    EXPECT_EQ(CodeOfSlot(kFirstGKeySlot + g), kKeyFirstGKey + g);
  }
}

TEST(KeyCodes, NamedSlotExamples) {
  struct Case {
    KeyCode code;
    int slot;
    uint8_t usage;
  };
  // In these cases a code with bit 0x100 lands in slot 0x80 plus its low byte (0x11D → 0x9D), a
  // lower code lands in the slot of the same number, and G-key code 0x200 + g lands in slot 256 +
  // g (0x211 → 273).
  const Case cases[] = {
      {0x11D, 0x9D, 0xE4},  // right Ctrl
      {0x145, 0xC5, 0x53},  // NumLock has no E0 prefix but sits among the E0 keys
      {0x045, 0x45, 0x48},  // Pause
      {0x200, 256, 0},     {0x211, 273, 0},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(SlotOfCode(c.code), c.slot) << std::hex << c.code;
    EXPECT_EQ(DescriptorOfCode(c.code).usage, c.usage) << std::hex << c.code;
  }
  EXPECT_EQ(CodeOfSlot(0x9D), 0x11D);
  EXPECT_EQ(CodeOfSlot(0x45), 0x045);
  EXPECT_EQ(CodeOfSlot(0xC5), 0x145);
}

TEST(KeyCodes, EveryKeyboardUsageMapsBackToTheFirstSlotCarryingIt) {
  std::set<int> seen;
  for (int slot = 0; slot < kDescriptorSlots; ++slot) {
    if (!HasKey(slot)) continue;
    const Usage usage = UsageOfCode(CodeOfSlot(slot));
    if (usage.page != kUsageKeyboard) continue;
    const KeyCode back = CodeOfUsage(kUsageKeyboard, usage.value);
    // seen gathers usage values in slot order: the first slot with a value gets its own code back,
    // and a later slot with the same value gets the code of some lower slot.
    if (seen.insert(usage.value).second) {
      EXPECT_EQ(back, CodeOfSlot(slot)) << std::hex << slot;
    } else {
      EXPECT_LT(SlotOfCode(back), slot) << std::hex << slot;  // a later duplicate maps to the earlier slot
    }
  }
  EXPECT_EQ(CodeOfUsage(kUsageKeyboard, 0x48), 0x045);  // Pause before Break
  EXPECT_EQ(CodeOfUsage(kUsageKeyboard, 0xE5), 0x036);  // right Shift's first slot
}

TEST(KeyCodes, UsageOfCodeByPageKind) {
  struct Case {
    KeyCode code;
    Usage usage;
  };
  // 0x121 reports a keyboard-page value, although consumer usage 0x192 maps to it below; codes
  // without a usage report kUsageNone and 0.
  const Case cases[] = {
      {0x121, {kUsageKeyboard, 0xC4}},  // Calculator: consumer pseudo usage stays on the keyboard page
      {0x15E, {kUsageSystem, 0x81}},   {0x171, {kUsageMouse, 0xF1}},
      {0x162, {kUsageMouse, 0xF5}},    {0x054, {kUsageNone, 0}},  // SysReq has no usage
      {0x202, {kUsageNone, 0}},                                   // G-keys have no descriptor
      {0x01E, {kUsageKeyboard, 0x04}},
  };
  for (const Case& c : cases) {
    const Usage u = UsageOfCode(c.code);
    EXPECT_EQ(u.page, c.usage.page) << std::hex << c.code;
    EXPECT_EQ(u.value, c.usage.value) << std::hex << c.code;
  }
}

TEST(KeyCodes, CodeOfUsageForSystemAndConsumerPages) {
  EXPECT_EQ(CodeOfUsage(kUsageSystem, 0x82), 0x15F);
  EXPECT_EQ(CodeOfUsage(kUsageSystem, 0x84), 0);
  EXPECT_EQ(CodeOfUsage(kUsageConsumer, 0x0E9), 0x130);  // Volume Increment
  EXPECT_EQ(CodeOfUsage(kUsageConsumer, 0x192), 0x121);  // Calculator
  EXPECT_EQ(CodeOfUsage(kUsageConsumer, 0x999), 0);
  EXPECT_EQ(CodeOfUsage(kUsageConsumer, 0), 0);
  EXPECT_EQ(CodeOfUsage(kUsageMouse, 0xF1), 0);
}

TEST(KeyCodes, MatrixCodes) {
  struct Case {
    uint8_t m[3];
    KeyCode code;
  };
  // Byte 0 chooses how bytes 1 and 2 are read. With 0x02, 0x01, byte 2 is a modifier mask read
  // lowest bit first (0x30 → bit 4 → 0x11D). With 0x02, 0x02, byte 2 is a keyboard usage. With
  // 0x03, the two bytes form a little-endian consumer usage (0x92, 0x01 → 0x192). With 0x04, byte
  // 1 is a system usage. Unknown usages and the other combinations listed give 0.
  const Case cases[] = {
      {{0x02, 0x01, 0x30}, 0x11D},  // right Ctrl and right Shift: lowest bit first
      {{0x02, 0x01, 0x00}, 0},     {{0x02, 0x02, 0x04}, 0x01E},
      {{0x03, 0xE9, 0x00}, 0x130},  // consumer Volume Increment
      {{0x03, 0x92, 0x01}, 0x121},  // consumer Calculator (0x192)
      {{0x03, 0x34, 0x12}, 0},     {{0x04, 0x81, 0x00}, 0x15E},
      {{0x04, 0x84, 0x00}, 0},     {{0x01, 0x01, 0x02}, 0x172},
      {{0x01, 0x01, 0x03}, 0},     {{0x01, 0x05, 0x01}, 0x161},
      {{0x01, 0x05, 0xFF}, 0x162}, {{0x06, 0xA2, 0x03}, 0x202},
      {{0x06, 0xA2, 0x13}, 0},     {{0x06, 0xA1, 0x03}, 0},
      {{0x05, 0x01, 0x02}, 0},     {{0x05, 0x05, 0x01}, 0},
      {{0x00, 0x02, 0x04}, 0},     {{0x09, 0x02, 0x04}, 0},
  };
  for (const Case& c : cases)
    EXPECT_EQ(CodeOfMatrix(c.m), c.code) << std::hex << int(c.m[0]) << ' ' << int(c.m[1]) << ' ' << int(c.m[2]);
}

TEST(KeyCodes, ModifierMaskBitsBothWays) {
  for (int bit = 0; bit < 8; ++bit) {
    const KeyCode code = ModifierCodeOfMask(uint8_t(1u << bit));
    EXPECT_EQ(ModifierMaskOfCode(code), 1u << bit);
  }
  EXPECT_EQ(ModifierCodeOfMask(0), 0);
  // With several bits set the lowest one wins: 0x88 holds bits 3 and 7, and bit 3 gives left Win.
  EXPECT_EQ(ModifierCodeOfMask(0x88), kKeyLeftWin);
  EXPECT_EQ(ModifierMaskOfCode(0x01E), 0);
}

TEST(KeyCodes, VirtualKeyTableChoices) {
  struct Case {
    uint8_t vk;
    uint8_t slot;
  };
  // clang-format off
  const Case cases[] = {
      {0x0D, 0x1C}, {0x2C, 0xB7}, {0xA1, 0x36}, {0x10, 0x2A}, {0x11, 0x1D}, {0x12, 0x38}, {0x03, 0xC6},
      {0x21, 0xC9}, {0x22, 0xD1}, {0x23, 0xCF}, {0x24, 0xC7}, {0x25, 0xCB}, {0x26, 0xC8}, {0x27, 0xCD},
      {0x28, 0xD0}, {0x2D, 0xD2}, {0x2E, 0xD3}, {0x0C, 0}, {0x01, 0}, {0x02, 0}, {0x04, 0},
      {0x8B, 0xD2}, {0x8C, 0xD3}, {0x9C, 0xD4}, {0x9D, 0xD5}, {0x41, 0x1E}, {0x67, 0x47}, {0xA3, 0x9D},
      {0xFF, 0}, {0x00, 0}, {0x07, 0},
  };
  // clang-format on
  for (const Case& c : cases) EXPECT_EQ(SlotOfVirtualKey(c.vk), c.slot) << std::hex << int(c.vk);
  // Outside the choices, the table is the inverse of the primary VK column.
  for (int vk = 0; vk < 256; ++vk) {
    const uint8_t slot = SlotOfVirtualKey(uint8_t(vk));
    // These VKs map to a slot whose primary VK is another one (0x10 → 0x2A), so only the remaining
    // VKs must invert the primary column.
    if (slot && vk != 0x10 && vk != 0x11 && vk != 0x12 && vk != 0x8B && vk != 0x8C && vk != 0x9C && vk != 0x9D) {
      EXPECT_EQ(DescriptorOfSlot(slot).primaryVk, vk) << std::hex << vk;
    }
  }
}

// Packs a key message's lParam in the Windows layout: repeat count 1, the scan code in bits 16–23
// and the extended flag in bit 24.
uint32_t LParam(int scan, bool extended) { return 1u | (uint32_t(scan) << 16) | (extended ? 1u << 24 : 0); }

TEST(KeyCodes, KeyCodeOfWindowMessage) {
  struct Case {
    uint32_t vk;
    uint32_t lParam;
    KeyCode code;
    const char* why;
  };
  // The extended flag adds 0x100 to the scan (0x47 → 0x147). The VK decides when the scan is 0 or
  // names another key; the scan decides when the VK is generic, is a secondary VK or is 0xFF.
  const Case cases[] = {
      {0x24, LParam(0x47, false), 0x047, "keypad 7 with NumLock off: VK_HOME is its secondary VK"},
      {0x24, LParam(0x47, true), 0x147, "the Home key"},
      {0x67, LParam(0x47, false), 0x047, "keypad 7 with NumLock on"},
      {0xA1, LParam(0x36, false), 0x036, "right Shift is taken from the scan code"},
      {0x10, LParam(0x36, false), 0x036, "generic VK_SHIFT with right Shift's scan: the scan decides"},
      {0x10, LParam(0x2A, false), 0x02A, "generic VK_SHIFT with left Shift's scan"},
      {0x0D, LParam(0x1C, true), 0x11C, "keypad Enter keeps its extended scan"},
      {0x41, LParam(0x00, false), 0x01E, "no scan code: the virtual key decides"},
      {0x41, LParam(0x30, false), 0x01E, "scan and VK disagree: the virtual key decides"},
      {0xFF, LParam(0x73, false), 0x073, "VK 0xFF: the scan decides"},
      {0x11, LParam(0x1D, true), 0x11D, "right Ctrl through generic VK_CONTROL"},
  };
  for (const Case& c : cases) EXPECT_EQ(CodeOfKeyMessage(c.vk, c.lParam), c.code) << c.why;
}

TEST(KeyCodes, ListPositions) {
  EXPECT_EQ(ListPositionOfCode(0x01E), 0);
  EXPECT_EQ(ListPositionOfCode(0x15E), 0x8001);
  EXPECT_EQ(ListPositionOfCode(0x200), kNoListPosition);
  EXPECT_EQ(CodeOfListPosition(0), 0x01E);
  EXPECT_EQ(CodeOfListPosition(103), 0x036);  // right Shift appears twice; the first slot wins
  EXPECT_EQ(CodeOfListPosition(0x802D), 0x064);
  EXPECT_EQ(CodeOfListPosition(111), 0);
  // Duplicated list positions resolve to the first slot carrying them, so each slot's position
  // leads back to that slot or to an earlier one.
  for (int slot = 0; slot < kDescriptorSlots; ++slot) {
    if (!HasKey(slot)) continue;
    const KeyCode back = CodeOfListPosition(DescriptorOfSlot(slot).listPosition);
    EXPECT_LE(SlotOfCode(back), slot);
  }
}

// Each multimedia table row must name a defined key whose pseudo usage converts to the row's
// consumer usage.
TEST(KeyCodes, MultimediaTableNamesItsKeys) {
  for (const MultimediaFunction& f : kMultimediaTable) {
    const KeyDescriptor& d = DescriptorOfSlot(f.slot);
    ASSERT_NE(d.listPosition, kNoListPosition);
    EXPECT_EQ(ConsumerUsageOfPseudo(d.usage), f.consumerUsage) << std::hex << int(f.slot);
  }
}

}  // namespace
}  // namespace tavrel
