/*
 * Converts between a profile record's key block, one KeyEntry per slot, and the keyboard's table
 * of three-byte matrix codes per position. The factory map links the two: a position's default
 * code gives a key code, and SlotOfCode gives that key's slot. Positions whose default code yields
 * key code 0 are skipped in every direction. BuildKeyTable writes entries over a copy of the
 * factory map, and ConvertKeyTable reads a table back into entries. FirstKeyMeaningOtherwise runs
 * both directions to check a table the keyboard holds.
 */
#include "device/keymap_conversion.h"

#include <algorithm>
#include <cstring>

#include "model/key_codes.h"
#include "model/little_endian.h"

namespace tavrel::device {
namespace {

void SetMatrix(uint8_t out[3], uint8_t a, uint8_t b, uint8_t c) { out[0] = a, out[1] = b, out[2] = c; }

void SingleKeyMatrix(KeyCode code, uint8_t out[3]) {
  // A nonzero modifier mask is tested first, so a modifier is always written as 2, 1, mask and its
  // keyboard usage is never looked up.
  if (const uint8_t bit = ModifierMaskOfCode(code)) return SetMatrix(out, 2, 1, bit);
  switch (code) {
    case kKeyMouseLeft: return SetMatrix(out, 1, 1, 1);
    case kKeyMouseRight: return SetMatrix(out, 1, 1, 2);
    case kKeyMouseMiddle: return SetMatrix(out, 1, 1, 4);
    case kKeyWheelUp: return SetMatrix(out, 1, 5, 0x01);
    case kKeyWheelDown: return SetMatrix(out, 1, 5, 0xFF);
    default: break;
  }
  const Usage usage = UsageOfCode(code);
  // A usage outside the keyboard page is written as 2, 2, 0. FirstKeyMeaningOtherwise catches this
  // by the kind that table reads back as.
  SetMatrix(out, 2, 2, usage.page == kUsageKeyboard ? static_cast<uint8_t>(usage.value) : 0);
}

// The key entry a keyboard matrix code stands for (kind 1 when none fits).
void EntryOfMatrix(const uint8_t t[3], KeyEntry& e) {
  // Only kind is reset: value keeps what the caller left there, which is 0 after ConvertKeyTable's
  // memset.
  e.kind = kKindDisabled;
  switch (t[0]) {
    case 5:
      // For a macro, the third byte plus one is stored, so 5, 1, 0 reads back as value 1.
      if (t[1] == 1)
        e.kind = kKindMacro, e.value = t[2] + 1u;
      else if (t[1] == 2)
        e.kind = kKindMacroStop;
      else if (t[1] == 5)
        e.kind = kKindFunction, e.value = t[2];
      break;
    case 3: {
      // Bytes 1 and 2 hold a 16-bit consumer usage. The index of the first table entry with that
      // usage is kept; a usage not in the table leaves the key disabled.
      const uint16_t consumer = ReadU16(t + 1);
      for (int i = 0; i < kMultimediaCount; ++i) {
        if (kMultimediaTable[i].consumerUsage == consumer) {
          e.kind = kKindMultimedia, e.value = static_cast<uint32_t>(i);
          break;
        }
      }
      break;
    }
    case 1:
      // Other mouse codes are kept as a single key without a key code.
      e.kind = kKindSingleKey;
      e.value = CodeOfMatrix(t);
      break;
    case 2:
      // Subclass 2 is a keyboard usage, and one with no key code stays disabled; subclass 1 is a
      // modifier mask.
      if (t[1] == 2) {
        if (const KeyCode c = CodeOfUsage(kUsageKeyboard, t[2])) e.kind = kKindSingleKey, e.value = c;
      } else if (t[1] == 1) {
        e.kind = kKindSingleKey, e.value = ModifierCodeOfMask(t[2]);
      }
      break;
    default: break;
  }
}

}  // namespace

void MatrixCodeOfEntry(const KeyEntry& entry, const uint8_t defaultMatrix[3], const std::vector<MacroRecord>& macros,
                       uint8_t out[3]) {
  switch (entry.kind) {
    case kKindDisabled:
    case kKindText: return SetMatrix(out, 0, 0, 0);
    case kKindSingleKey: return SingleKeyMatrix(static_cast<KeyCode>(entry.value), out);
    // The third byte is MacroPositionById's result for the entry's value, cut to eight bits.
    case kKindMacro: return SetMatrix(out, 5, 1, uint8_t(MacroPositionById(macros, entry.value)));
    case kKindMacroStop: return SetMatrix(out, 5, 2, 0);
    case kKindMultimedia: {
      // An index at or past kMultimediaCount writes consumer usage 0.
      const uint16_t usage = entry.value < kMultimediaCount ? kMultimediaTable[entry.value].consumerUsage : 0;
      out[0] = 3;
      WriteU16(out + 1, usage);
      return;
    }
    case kKindFunction: return SetMatrix(out, 5, 5, static_cast<uint8_t>(entry.value));
    default:  // default, program, and kinds the record never holds
      return SetMatrix(out, defaultMatrix[0], defaultMatrix[1], defaultMatrix[2]);
  }
}

KeyMap BuildKeyTable(const KeyEntry* block, const KeyMap& defaultMap, const std::vector<MacroRecord>& macros) {
  // Starting from the factory map means skipped positions and the bytes after the positions keep
  // their factory values.
  KeyMap table = defaultMap;
  for (int position = 0; position < kKeyPositions; ++position) {
    const uint8_t* d = &defaultMap[3 * position];
    const KeyCode code = CodeOfMatrix(d);
    if (code == 0) continue;
    MatrixCodeOfEntry(block[SlotOfCode(code)], d, macros, &table[3 * position]);
  }
  return table;
}

void ConvertKeyTable(const uint8_t* table512, const KeyMap& defaultMap, KeyEntry* block) {
  // Every slot that no position changes stays all zero, except the code field of each G-key slot,
  // which gets its identifier next.
  std::memset(block, 0, sizeof(KeyEntry) * kEntriesPerBlock);
  for (int g = 0; g < kGKeyCount; ++g) block[kFirstGKeySlot + g].code = DefaultGKeyIdentifier(g);
  for (int position = 0; position < kKeyPositions; ++position) {
    const uint8_t* t = table512 + 3 * position;
    const uint8_t* d = &defaultMap[3 * position];
    if (std::equal(t, t + 3, d)) continue;
    const KeyCode code = CodeOfMatrix(d);
    if (code == 0) continue;
    EntryOfMatrix(t, block[SlotOfCode(code)]);
  }
}

KeyCode CodeOfBlockSlot(int slot) {
  // For example, slot kFirstGKeySlot + 2 gives kKeyFirstGKey + 2.
  return slot < kDescriptorSlots ? CodeOfSlot(slot) : static_cast<KeyCode>(kKeyFirstGKey + slot - kFirstGKeySlot);
}

std::vector<KeyCode> AssignedKeysWithoutPosition(const KeyEntry* block, const KeyMap& defaultMap) {
  // placed marks every slot that some position of the factory map reaches.
  bool placed[kEntriesPerBlock] = {};
  for (int position = 0; position < kKeyPositions; ++position) {
    if (const KeyCode code = CodeOfMatrix(&defaultMap[3 * position])) placed[SlotOfCode(code)] = true;
  }
  std::vector<KeyCode> missing;
  // Slot 0 is never checked, and the loop ends after the last G-key slot.
  for (int slot = 1; slot < kFirstGKeySlot + kGKeyCount; ++slot) {
    if (block[slot].kind != kKindDefault && !placed[slot]) missing.push_back(CodeOfBlockSlot(slot));
  }
  return missing;
}

std::vector<KeyCode> KeysWithoutTheirMacro(const KeyEntry* block, const std::vector<MacroRecord>& macros) {
  std::vector<KeyCode> lost;
  for (int slot = 1; slot < kFirstGKeySlot + kGKeyCount; ++slot) {
    const bool held = std::any_of(macros.begin(), macros.end(),
                                  [&](const MacroRecord& macro) { return macro.id == block[slot].value; });
    // Id 0 is no macro chosen yet: the first one is meant.
    if (block[slot].kind == kKindMacro && block[slot].value != 0 && !held) lost.push_back(CodeOfBlockSlot(slot));
  }
  return lost;
}

KeyCode FirstKeyMeaningOtherwise(const KeyEntry* block, const uint8_t* table512, const KeyMap& defaultMap,
                                 const std::vector<MacroRecord>& macros) {
  // held is the block as the keyboard's table reads back; it supplies the kind each position would
  // show.
  std::vector<KeyEntry> held(kEntriesPerBlock);
  ConvertKeyTable(table512, defaultMap, held.data());
  for (int position = 0; position < kKeyPositions; ++position) {
    const uint8_t* d = &defaultMap[3 * position];
    const uint8_t* t = table512 + 3 * position;
    const KeyCode code = CodeOfMatrix(d);
    if (code == 0) continue;
    const int slot = SlotOfCode(code);
    uint8_t asked[3];
    // asked is what BuildKeyTable would write for this position. Any differing byte returns the
    // position's key code at once.
    MatrixCodeOfEntry(block[slot], d, macros, asked);
    if (!std::equal(asked, asked + 3, t)) return code;
    if (std::equal(t, t + 3, d)) continue;  // the key's own function, which was asked
    // Written as asked, but does the keyboard read it as that kind? A key code
    // the keyboard has no usage for is written as a key that sends nothing.
    const uint16_t kind = block[slot].kind == kKindText ? uint16_t{kKindDisabled} : block[slot].kind;
    // Suppose a single key is written as 2, 2, 0. Its bytes match asked, but held reads it back as
    // disabled, so its code is returned here.
    if (held[slot].kind != kind) return code;
  }
  return 0;
}

}  // namespace tavrel::device
