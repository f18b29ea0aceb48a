// The simulated keyboard's memory: every area a command can address.
#pragma once
#include <array>
#include <cstddef>
#include <cstdint>
#include <vector>

#include "model/keyboard_mirror.h"

namespace tavrel::sim {

enum class Area { kSettings, kLighting, kUserSets, kKeyTables, kDefaultKeyMap, kMacros };
constexpr size_t kAreaCount = 6;

constexpr size_t kLightingAreaBytes = 3 * kLightingRecordBytes;  // one record per profile
constexpr size_t kUserSetsAreaBytes = 3 * kUserSetsPageBytes;    // one page per profile
constexpr size_t kKeyTablesBytes = 3 * kKeyMapBytes;             // one table per profile
constexpr size_t kMacroCapacityUnit = 128;

struct KeyboardMemory {
  std::array<std::vector<uint8_t>, kAreaCount> areas;

  std::vector<uint8_t>& operator[](Area area) { return areas[static_cast<size_t>(area)]; }
  const std::vector<uint8_t>& operator[](Area area) const { return areas[static_cast<size_t>(area)]; }
};

// A keyboard as it leaves the factory: 8,192 bytes of macro area, the effects
// 1 to 28 plus the user effect 254, default lighting and user sets in every
// profile, and each profile's key table equal to the factory key map.
KeyboardMemory FactoryNewKeyboard(const KeyMap& factoryKeyMap);

}  // namespace tavrel::sim
