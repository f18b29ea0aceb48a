/*
 * Builds request ids as a running 32-bit sum of one weight per byte, with the weights filled in at
 * compile time. AddU32 first lays its value out as four little-endian bytes.
 */
#include "device/request_id.h"

#include <array>

#include "model/little_endian.h"

namespace tavrel::device {
namespace {

// 167 is odd, so byte * 167 + 13 (mod 256) visits every value once.
constexpr std::array<uint8_t, 256> MakeWeights() {
  std::array<uint8_t, 256> weights{};
  // For example, byte 0 weighs 13 and byte 1 weighs 180.
  for (int byte = 0; byte < 256; ++byte) weights[byte] = static_cast<uint8_t>(byte * 167 + 13);
  return weights;
}

constexpr std::array<uint8_t, 256> kWeights = MakeWeights();

}  // namespace

uint8_t RequestIdWeight(uint8_t byte) { return kWeights[byte]; }

RequestId& RequestId::Add(const void* bytes, size_t count) {
  const auto* p = static_cast<const uint8_t*>(bytes);
  for (size_t i = 0; i < count; ++i) sum_ += kWeights[p[i]];
  return *this;
}

RequestId& RequestId::AddU32(uint32_t value) {
  uint8_t bytes[4];
  WriteU32(bytes, value);
  return Add(bytes, sizeof bytes);
}

}  // namespace tavrel::device
