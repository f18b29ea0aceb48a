#include "sim/keyboard_memory.h"

#include <algorithm>

namespace tavrel::sim {
namespace {

constexpr uint8_t kFactoryMacroUnits = 64;
constexpr uint8_t kUserEffect = 254;
constexpr int kEffectCount = 28;

// Effect 1, brightness 5, speed 3, user set 0, direction 0, report rate 0.
constexpr uint8_t kFactoryLightingRecord[35] = {
    0x01, 0x05, 0x03, 0x00, 0x00, 0xFF, 0x00, 0x00, 0x08, 0xFF, 0xFF, 0xFF,
    0xFF, 0x00, 0x00, 0x00, 0xFF, 0x00, 0x00, 0x00, 0x00, 0xFF, 0xFF, 0x00,
    0x00, 0xFF, 0xFF, 0xFF, 0x00, 0x00, 0xFF, 0xFF, 0xFF, 0x00, 0x00};

std::array<uint8_t, kUserSetsPageBytes> FactoryUserSets() {
  constexpr size_t kSetBytes = 21;
  const std::vector<std::vector<uint8_t>> firstSets = {
      {0x00, 0x08, 0x0C, 0x08, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00,
       0x00, 0x00, 0x00, 0x00, 0x00, 0x30, 0x20, 0x20, 0x00, 0x00},
      {0x35, 0x0E, 0x0E, 0x0E, 0x2E, 0x0A},
      {0x27, 0x0E, 0x0E, 0x0E, 0x2A, 0x18, 0x10, 0x00, 0x00, 0x00, 0x04},
      {0x25, 0x0A, 0x1E, 0x1A, 0x3A, 0x12, 0x02, 0x00, 0x00, 0x08},
      {0x19, 0x0C, 0x1C, 0x0C, 0x10, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00,
       0x00, 0x00, 0x00, 0x00, 0x00, 0x30, 0x20, 0x20, 0x00, 0x00},
  };
  std::array<uint8_t, kUserSetsPageBytes> page{};
  for (size_t set = 0; set < firstSets.size(); ++set)
    std::copy(firstSets[set].begin(), firstSets[set].end(), page.begin() + set * kSetBytes);
  // Sets 5 to 9 each light one key: byte 6 to 10 of the set is 0x02.
  for (size_t set = 5; set < 10; ++set) page[set * kSetBytes + set + 1] = 0x02;
  return page;
}

}  // namespace

KeyboardMemory FactoryNewKeyboard(const KeyMap& factoryKeyMap) {
  KeyboardMemory memory;

  auto& settings = memory[Area::kSettings];
  settings.assign(kSettingsBytes, 0);
  settings[kSettingsMacroCapacity] = kFactoryMacroUnits;
  for (int effect = 1; effect <= kEffectCount; ++effect)
    settings[kSettingsModeList + effect - 1] = static_cast<uint8_t>(effect);
  settings[kSettingsModeList + kEffectCount] = kUserEffect;

  auto& lighting = memory[Area::kLighting];
  lighting.assign(kLightingAreaBytes, 0);
  for (size_t profile = 0; profile < 3; ++profile)
    std::copy(std::begin(kFactoryLightingRecord), std::end(kFactoryLightingRecord),
              lighting.begin() + profile * kLightingRecordBytes);

  const auto userSets = FactoryUserSets();
  auto& sets = memory[Area::kUserSets];
  for (int profile = 0; profile < 3; ++profile) sets.insert(sets.end(), userSets.begin(), userSets.end());

  auto& keyTables = memory[Area::kKeyTables];
  for (int profile = 0; profile < 3; ++profile)
    keyTables.insert(keyTables.end(), factoryKeyMap.begin(), factoryKeyMap.end());

  memory[Area::kDefaultKeyMap].assign(factoryKeyMap.begin(), factoryKeyMap.end());
  memory[Area::kMacros].assign(kFactoryMacroUnits * kMacroCapacityUnit, 0);
  return memory;
}

}  // namespace tavrel::sim
