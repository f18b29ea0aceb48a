#include "device/command_report.h"

#include <algorithm>
#include <cstring>

namespace tavrel::device {

uint16_t ReportChecksum(const Report& report) {
  uint32_t sum = 0;
  for (size_t i = kFieldCommand; i < kReportBytes; ++i) sum += report[i];
  return static_cast<uint16_t>(sum);
}

Report BuildCommandReport(uint8_t command, uint8_t length, uint16_t offset, const uint8_t* data,
                          size_t dataLength) {
  Report report{};
  report[kFieldReportId] = kCommandReportId;
  report[kFieldCommand] = command;
  report[kFieldLength] = length;
  report[kFieldOffset] = static_cast<uint8_t>(offset);
  report[kFieldOffset + 1] = static_cast<uint8_t>(offset >> 8);
  if (data != nullptr) std::memcpy(&report[kFieldData], data, std::min(dataLength, kReportDataBytes));
  const uint16_t checksum = ReportChecksum(report);
  report[kFieldChecksum] = static_cast<uint8_t>(checksum);
  report[kFieldChecksum + 1] = static_cast<uint8_t>(checksum >> 8);
  return report;
}

}  // namespace tavrel::device
