// The 64-byte command report; answers use the same layout.
#pragma once
#include <array>
#include <cstddef>
#include <cstdint>

namespace tavrel::device {

constexpr size_t kReportBytes = 64;
constexpr size_t kReportDataBytes = 56;
using Report = std::array<uint8_t, kReportBytes>;

enum ReportField : size_t {
  kFieldReportId = 0,
  kFieldChecksum = 1,
  kFieldCommand = 3,
  kFieldLength = 4,
  kFieldOffset = 5,
  kFieldStatus = 7,
  kFieldData = 8,
};

constexpr uint8_t kCommandReportId = 4;
constexpr uint8_t kAnswerStatusFF = 0xFF;
constexpr uint8_t kAnswerStatusFE = 0xFE;

enum Command : uint8_t {
  kCmdBegin = 1,
  kCmdEnd = 2,
  kCmdReadSettings = 3,
  kCmdWriteSettings = 4,
  kCmdReadLighting = 5,
  kCmdWriteLighting = 6,
  kCmdReadKeyMap = 7,
  kCmdWriteKeyMap = 8,
  kCmdReadMacroArea = 9,
  kCmdWriteMacroArea = 10,
  kCmdReadDefaultKeyMap = 15,
  kCmdReadUserSets = 16,
  kCmdWriteUserSets = 17,
};

// Sum of bytes 3..63, truncated to 16 bits.
uint16_t ReportChecksum(const Report& report);

// A complete command report: id 4, the fields, up to 56 data bytes, checksum last.
Report BuildCommandReport(uint8_t command, uint8_t length, uint16_t offset, const uint8_t* data = nullptr,
                          size_t dataLength = 0);

}  // namespace tavrel::device
