// Key codes, key slots and the keyboard's three-byte matrix codes.
#pragma once
#include <array>
#include <cstddef>
#include <cstdint>

namespace tavrel {

using KeyCode = uint16_t;

// Key codes the program treats specially.
enum : KeyCode {
  kKeyLeftCtrl = 0x01D,
  kKeyLeftShift = 0x02A,
  kKeyRightShift = 0x036,
  kKeyLeftAlt = 0x038,
  kKeyPause = 0x045,
  kKeyRightCtrl = 0x11D,
  kKeyRightAlt = 0x138,
  kKeyNumLock = 0x145,
  kKeyLeftWin = 0x15B,
  kKeyRightWin = 0x15C,
  kKeyWheelUp = 0x161,
  kKeyWheelDown = 0x162,
  kKeyMouseLeft = 0x171,
  kKeyMouseRight = 0x172,
  kKeyMouseMiddle = 0x173,
  kKeyFirstGKey = 0x200,
  kKeyLastGKey = 0x211,
};

constexpr int kSlotsPerBlock = 512;
constexpr int kDescriptorSlots = 256;
constexpr int kFirstGKeySlot = 256;  // G1..G9 bank A, then bank B: slots 256..273
constexpr int kGKeyCount = 18;
constexpr uint16_t kNoListPosition = 0xFFFF;

struct KeyDescriptor {
  uint16_t listPosition;  // kNoListPosition when the slot holds no key
  uint8_t primaryVk;
  uint8_t secondaryVk;      // the VK with NumLock off (keypad navigation), else primaryVk
  uint8_t usage;            // device usage byte
  const char* languageKey;  // "" when the key has no name of its own
};

// Slot of a key code inside a key block (0..511); code of a slot below 256.
int SlotOfCode(KeyCode code);
KeyCode CodeOfSlot(int slot);

// Descriptor of a slot 0..255 (slots without a key give an empty descriptor).
const KeyDescriptor& DescriptorOfSlot(int slot);
const KeyDescriptor& DescriptorOfCode(KeyCode code);

// Slot of the key that produces a virtual-key code (0 = none).
uint8_t SlotOfVirtualKey(uint8_t vk);

// Device usage of a key code as (page kind, value): kind 0 none, 1 system
// control, 2 mouse, 7 keyboard page (consumer pseudo usages included).
struct Usage {
  int page;
  int value;
};
enum : int { kUsageNone = 0, kUsageSystem = 1, kUsageMouse = 2, kUsageKeyboard = 7, kUsageConsumer = 12 };
Usage UsageOfCode(KeyCode code);
KeyCode CodeOfUsage(int page, int value);

// Consumer page usage of a pseudo usage 0xC0..0xDF (0 when it has none).
uint16_t ConsumerUsageOfPseudo(uint8_t pseudoUsage);

// Modifier mask bits of matrix codes: bit order LCtrl, LShift, LAlt, LWin,
// RCtrl, RShift, RAlt, RWin.
extern const std::array<KeyCode, 8> kModifierBitCodes;
KeyCode ModifierCodeOfMask(uint8_t mask);
uint8_t ModifierMaskOfCode(KeyCode code);  // 0 when the code is no modifier

// Key code of a three-byte matrix code (0 when it names no key).
KeyCode CodeOfMatrix(const uint8_t matrix[3]);

// Key code of a window keyboard message (virtual-key code, lParam).
KeyCode CodeOfKeyMessage(uint32_t vk, uint32_t lParam);

// Position in the program's key lists, and back (0 when no key has it).
uint16_t ListPositionOfCode(KeyCode code);
KeyCode CodeOfListPosition(uint16_t position);

// The multimedia functions in list order; a kind-7 key entry stores the index.
struct MultimediaFunction {
  uint16_t consumerUsage;
  uint8_t slot;
};
constexpr int kMultimediaCount = 18;
extern const std::array<MultimediaFunction, kMultimediaCount> kMultimediaTable;
// Whether the code is one of those keys, which key capture and macro
// recording leave to the system.
bool IsMultimediaCode(KeyCode code);

}  // namespace tavrel
