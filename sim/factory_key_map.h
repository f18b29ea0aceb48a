// The simulated keyboard's factory key table: the program's built-in map plus
// the nine G-keys of both banks, which a real keyboard of this kind reports in
// its own default key map.
//
// The G-keys sit at the eighteen positions the built-in map leaves empty at its
// end: positions 108 to 116 hold G1 to G9 of bank A (06 A2 01 .. 06 A2 09),
// positions 117 to 125 G1 to G9 of bank B (06 A2 0A .. 06 A2 12).
#pragma once
#include "sim/keyboard_memory.h"

namespace tavrel::sim {

constexpr int kFirstGKeyPosition = 108;

const KeyMap& FactoryKeyMap();

// A keyboard saved before it had G-keys holds the built-in map as its factory
// map, and key tables whose G-key positions are empty. Gives it the G-keys
// (default map, and every key table whose G-key positions are still empty),
// leaving everything else as it was; true when anything changed.
bool AddMissingGKeys(KeyboardMemory* memory);

}  // namespace tavrel::sim
