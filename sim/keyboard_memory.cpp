/*
 * Builds a factory-new memory image: settings with the macro capacity and mode list, then
 * lighting, user sets and key tables, each repeated for the three profiles, the default key map
 * and a zeroed macro area sized from the capacity.
 */
#include "sim/keyboard_memory.h"

#include <algorithm>

#include "model/lighting_defaults.h"

namespace tavrel::sim {
namespace {

constexpr uint8_t kFactoryMacroUnits = 64;
constexpr uint8_t kUserEffect = 254;
constexpr int kEffectCount = 28;

}  // namespace

KeyboardMemory FactoryNewKeyboard(const KeyMap& factoryKeyMap) {
  KeyboardMemory memory;

  auto& settings = memory[Area::kSettings];
  settings.assign(kSettingsBytes, 0);
  // 64 units of 128 bytes give the 8,192-byte macro area assigned at the end; the two must agree.
  settings[kSettingsMacroCapacity] = kFactoryMacroUnits;
  // Mode-list bytes hold 1 to 28 in order; the user effect 254 follows at kSettingsModeList + 28.
  for (int effect = 1; effect <= kEffectCount; ++effect)
    settings[kSettingsModeList + effect - 1] = static_cast<uint8_t>(effect);
  settings[kSettingsModeList + kEffectCount] = kUserEffect;

  auto& lighting = memory[Area::kLighting];
  lighting.assign(kLightingAreaBytes, 0);
  // Copies land at offsets 0, kLightingRecordBytes and twice that.
  for (size_t profile = 0; profile < 3; ++profile)
    std::copy(FactoryLightingRecord().begin(), FactoryLightingRecord().end(),
              lighting.begin() + profile * kLightingRecordBytes);

  const auto& userSets = FactoryUserSets();
  auto& sets = memory[Area::kUserSets];
  // The area starts empty, so after the loop it holds three consecutive copies.
  for (int profile = 0; profile < 3; ++profile) sets.insert(sets.end(), userSets.begin(), userSets.end());

  auto& keyTables = memory[Area::kKeyTables];
  for (int profile = 0; profile < 3; ++profile)
    keyTables.insert(keyTables.end(), factoryKeyMap.begin(), factoryKeyMap.end());

  memory[Area::kDefaultKeyMap].assign(factoryKeyMap.begin(), factoryKeyMap.end());
  memory[Area::kMacros].assign(kFactoryMacroUnits * kMacroCapacityUnit, 0);
  return memory;
}

}  // namespace tavrel::sim
