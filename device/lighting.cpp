#include "device/lighting.h"

#include <algorithm>

#include "device/command_report.h"

namespace tavrel::device {
namespace {

constexpr int kUserSetsPiece = 54;  // four pieces cover the ten sets
static_assert(kUserSetsReadBytes % kUserSetsPiece == 0, "whole pieces");
constexpr uint8_t kHighestReportRate = 3;
constexpr uint8_t kHighestTool = 1;
constexpr uint8_t kPen = 0;

int RecordOffset(int profile) { return profile * static_cast<int>(kLightingRecordBytes); }

}  // namespace

int WriteLightingByte(KeyboardCommands& commands, int profile, int offset, uint8_t value) {
  commands.Begin();
  const int result = commands.WriteLighting(&value, 1, RecordOffset(profile) + offset);
  commands.End();
  return result;
}

LightingRead ReadLightingRecord(KeyboardCommands& commands, int profile) {
  LightingRead read{kNoKeyboard, {}};
  uint8_t answer[kReportDataBytes] = {};
  read.result = commands.ReadLighting(answer, kReportDataBytes, RecordOffset(profile));
  if (read.result != kDone) return read;
  std::copy_n(answer, read.record.size(), read.record.begin());
  LightingRecord& r = read.record;
  r[kLightingReportRate] = std::min(r[kLightingReportRate], kHighestReportRate);
  if (r[kLightingTool] > kHighestTool) r[kLightingTool] = kPen;
  return read;
}

UserSetsRead ReadProfileUserSets(KeyboardCommands& commands, int profile) {
  UserSetsRead read{kDone, {}};
  uint8_t answer[kReportDataBytes] = {};
  for (int offset = 0; offset < static_cast<int>(kUserSetsReadBytes); offset += kUserSetsPiece) {
    read.result = commands.ReadUserSets(answer, kUserSetsPiece, offset, profile);
    if (read.result != kDone) break;
    std::copy_n(answer, kUserSetsPiece, read.sets.begin() + offset);
  }
  return read;
}

}  // namespace tavrel::device
