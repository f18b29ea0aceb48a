/*
 * Builds command reports in the 64-byte layout and computes the 16-bit checksum they carry.
 */
#include "device/command_report.h"

#include <algorithm>
#include <cstring>

#include "model/little_endian.h"

namespace tavrel::device {

uint16_t ReportChecksum(const Report& report) {
  uint32_t sum = 0;
  // Summing from byte 3 leaves out the report id and the checksum's own two bytes; a report
  // holding only command 3 with zero length and offset sums to 3.
  for (size_t i = kFieldCommand; i < kReportBytes; ++i) sum += report[i];
  return static_cast<uint16_t>(sum);
}

Report BuildCommandReport(uint8_t command, uint8_t length, uint16_t offset, const uint8_t* data, size_t dataLength) {
  Report report{};
  report[kFieldReportId] = kCommandReportId;
  report[kFieldCommand] = command;
  report[kFieldLength] = length;
  WriteU16(&report[kFieldOffset], offset);
  if (data != nullptr) std::memcpy(&report[kFieldData], data, std::min(dataLength, kReportDataBytes));
  WriteU16(&report[kFieldChecksum], ReportChecksum(report));
  return report;
}

}  // namespace tavrel::device
