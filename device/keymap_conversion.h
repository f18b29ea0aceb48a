// The keyboard's key tables: 126 three-byte matrix codes per on-board profile,
// then bytes passed back unchanged. Conversions between a key entry of the
// profile record and the matrix code the keyboard keeps for that key.
#pragma once
#include <cstdint>
#include <vector>

#include "model/key_codes.h"

#include "model/keyboard_mirror.h"
#include "model/profile_record.h"

namespace tavrel::device {

// The matrix code written for a key entry; `defaultMatrix` is the position's
// factory code, kept for kinds that leave the key as it is.
void MatrixCodeOfEntry(const KeyEntry& entry, const uint8_t defaultMatrix[3], const std::vector<MacroRecord>& macros,
                       uint8_t out[3]);

// Builds one keyboard key table from a key block of the record.
KeyMap BuildKeyTable(const KeyEntry* block, const KeyMap& defaultMap, const std::vector<MacroRecord>& macros);

// Turns a key table read from the keyboard back into a key block (512 entries):
// positions equal to the factory map keep the default entry.
//
// A key the factory map has at two positions (the built-in map's "=" at 54 and
// 105) is one entry: BuildKeyTable writes it to both positions, and of a table
// whose two positions differ from the factory map, the later one is read back.
void ConvertKeyTable(const uint8_t* table512, const KeyMap& defaultMap, KeyEntry* block);

// Key code of a key-block slot: the keys below 256, the G-keys from 256 on.
KeyCode CodeOfBlockSlot(int slot);

// The keys of a block that are assigned something (any kind but default) and
// have no position in the keyboard's default map, so the keyboard cannot play
// them; in slot order.
std::vector<KeyCode> AssignedKeysWithoutPosition(const KeyEntry* block, const KeyMap& defaultMap);

// The keys of a block assigned a macro id the macro table does not hold (lost
// with a damaged macro area, say): the keyboard plays the first macro on them.
// Id 0, the first macro by intent, is not among them.
std::vector<KeyCode> KeysWithoutTheirMacro(const KeyEntry* block, const std::vector<MacroRecord>& macros);

// Compares a key table the keyboard holds with what the block asks of each
// position: the matrix code, and the kind the table reads back as (the keyboard
// snapshot's conversion), so a key written as a code that sends nothing is
// caught. Programs, which the keyboard never runs, are asked as the default,
// texts as disabled: that is how they are written. The first key whose
// position holds something else, or 0 when every position holds what was asked.
KeyCode FirstKeyMeaningOtherwise(const KeyEntry* block, const uint8_t* table512, const KeyMap& defaultMap,
                                 const std::vector<MacroRecord>& macros);

}  // namespace tavrel::device
