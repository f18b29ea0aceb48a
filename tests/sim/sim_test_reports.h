// Builds command reports the way the program does, for the simulator tests.
#pragma once
#include <vector>

#include "model/little_endian.h"
#include "sim/keyboard_simulator.h"

namespace tavrel::sim {

inline Report CommandReport(uint8_t command, uint8_t length, uint16_t offset, const std::vector<uint8_t>& data = {}) {
  Report report{};
  report[0] = 4;
  report[3] = command;
  report[4] = length;
  WriteU16(&report[5], offset);
  for (size_t i = 0; i < data.size(); ++i) report[8 + i] = data[i];
  // The checksum is taken while bytes 1 and 2 are still zero and then stored in them, so it covers
  // command, length, offset and data.
  WriteU16(&report[1], ReportChecksum(report));
  return report;
}

inline std::vector<uint8_t> Pattern(size_t length, uint8_t first) {
  std::vector<uint8_t> bytes(length);
  // Values wrap past 255: Pattern(3, 254) gives 254, 255, 0.
  for (size_t i = 0; i < length; ++i) bytes[i] = static_cast<uint8_t>(first + i);
  return bytes;
}

}  // namespace tavrel::sim
