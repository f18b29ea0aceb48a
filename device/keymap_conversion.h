// The keyboard's key tables: 126 three-byte matrix codes per on-board profile,
// then bytes passed back unchanged. Conversions between a key entry of the
// profile record and the matrix code the keyboard keeps for that key.
#pragma once
#include <cstdint>
#include <vector>

#include "model/keyboard_mirror.h"
#include "model/profile_record.h"

namespace tavrel::device {

// The matrix code written for a key entry; `defaultMatrix` is the position's
// factory code, kept for kinds that leave the key as it is.
void MatrixCodeOfEntry(const KeyEntry& entry, const uint8_t defaultMatrix[3],
                       const std::vector<MacroRecord>& macros, uint8_t out[3]);

// Builds one keyboard key table from a key block of the record.
KeyMap BuildKeyTable(const KeyEntry* block, const KeyMap& defaultMap,
                     const std::vector<MacroRecord>& macros);

// Turns a key table read from the keyboard back into a key block (512 entries):
// positions equal to the factory map keep the default entry.
//
// A key the factory map has at two positions (the built-in map's "=" at 54 and
// 105) is one entry: BuildKeyTable writes it to both positions, and of a table
// whose two positions differ from the factory map, the later one is read back.
void ConvertKeyTable(const uint8_t* table512, const KeyMap& defaultMap, KeyEntry* block);

}  // namespace tavrel::device
