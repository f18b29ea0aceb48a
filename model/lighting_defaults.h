// The keyboard's factory lighting: the record each profile starts with and its
// ten user sets. The simulated keyboard starts from them and the lighting
// panel's reset writes them back.
#pragma once
#include <array>
#include <cstddef>
#include <cstdint>

#include "model/keyboard_mirror.h"

namespace tavrel {

constexpr int kUserSetCount = 10;
constexpr int kUserSetBytes = 21;
// The leading bytes of a lighting record that the factory sets (the rest stays 0).
constexpr int kFactoryLightingBytes = 35;

// Effect 1, brightness 5, speed 3, user set 0, direction 0, report rate 0.
const std::array<uint8_t, kFactoryLightingBytes>& FactoryLightingRecord();
// One profile's page of user sets: ten sets of 21 bytes, the rest 0.
const std::array<uint8_t, kUserSetsPageBytes>& FactoryUserSets();

}  // namespace tavrel
