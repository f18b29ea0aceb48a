/*
 * Builds the factory key map once, by writing the G-key codes into the built-in map, and upgrades
 * saved memory that lacks them. Each key position takes three bytes, so position p's code starts
 * at byte 3p.
 */
#include "sim/factory_key_map.h"

#include <algorithm>

#include "model/key_codes.h"

namespace tavrel::sim {
namespace {

// Position 108 begins at byte 324.
constexpr size_t kGKeyBytesBegin = 3 * kFirstGKeyPosition;
constexpr size_t kGKeyBytesEnd = kGKeyBytesBegin + 3 * kGKeyCount;

bool GKeyPositionsEmpty(const uint8_t* table) {
  return std::all_of(table + kGKeyBytesBegin, table + kGKeyBytesEnd, [](uint8_t b) { return b == 0; });
}

void CopyGKeyPositions(uint8_t* table) {
  std::copy(FactoryKeyMap().begin() + kGKeyBytesBegin, FactoryKeyMap().begin() + kGKeyBytesEnd,
            table + kGKeyBytesBegin);
}

}  // namespace

const KeyMap& FactoryKeyMap() {
  // The static local is built once, on the first call.
  static const KeyMap map = [] {
    KeyMap built = BuiltInDefaultKeyMap();
    for (int g = 0; g < kGKeyCount; ++g) {
      uint8_t* code = &built[3 * (kFirstGKeyPosition + g)];
      // E.g. g = 9 gives 06 A2 0A, G1 of bank B.
      code[0] = 0x06, code[1] = 0xA2, code[2] = static_cast<uint8_t>(g + 1);
    }
    return built;
  }();
  return map;
}

bool AddMissingGKeys(KeyboardMemory* memory) {
  auto& defaults = (*memory)[Area::kDefaultKeyMap];
  // Only a default map byte-equal to the built-in map counts as saved before G-keys; anything else
  // returns false and leaves the key tables alone.
  if (defaults.size() != kKeyMapBytes ||
      !std::equal(defaults.begin(), defaults.end(), BuiltInDefaultKeyMap().begin())) {
    return false;
  }
  CopyGKeyPositions(defaults.data());
  auto& tables = (*memory)[Area::kKeyTables];
  // Steps a whole table at a time; a trailing partial table is skipped.
  for (size_t table = 0; table + kKeyMapBytes <= tables.size(); table += kKeyMapBytes) {
    if (GKeyPositionsEmpty(&tables[table])) CopyGKeyPositions(&tables[table]);
  }
  return true;
}

}  // namespace tavrel::sim
