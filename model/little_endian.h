// Little-endian numbers inside byte buffers: the keyboard's reports and areas,
// profile files and the simulated keyboard's state file all store them so,
// whatever the host's own order.
#pragma once
#include <cstdint>

namespace tavrel {

inline uint16_t ReadU16(const uint8_t* p) { return static_cast<uint16_t>(p[0] | (p[1] << 8)); }

inline uint32_t ReadU32(const uint8_t* p) { return ReadU16(p) | (static_cast<uint32_t>(ReadU16(p + 2)) << 16); }

inline void WriteU16(uint8_t* p, uint16_t value) {
  p[0] = static_cast<uint8_t>(value);
  p[1] = static_cast<uint8_t>(value >> 8);
}

inline void WriteU32(uint8_t* p, uint32_t value) {
  WriteU16(p, static_cast<uint16_t>(value));
  WriteU16(p + 2, static_cast<uint16_t>(value >> 16));
}

}  // namespace tavrel
