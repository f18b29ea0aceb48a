/*
 * Reads and writes one profile's lighting record and user sets through the command set. The writes
 * wrap their commands in Begin and End and return the first result that is not done, taken in the
 * order Begin, write, End. The reads send no bracket and stop at the first failure, keeping
 * whatever was read before it.
 */
#include "device/lighting.h"

#include <algorithm>
#include <initializer_list>

#include "device/command_report.h"

namespace tavrel::device {
namespace {

constexpr int kUserSetsPiece = 54;  // four pieces cover the ten sets
static_assert(kUserSetsReadBytes % kUserSetsPiece == 0, "whole pieces");
constexpr uint8_t kHighestReportRate = 3;
constexpr uint8_t kHighestTool = 1;
constexpr uint8_t kPen = 0;
constexpr int kUserSetsWritePiece = 45;

int RecordOffset(int profile) { return profile * static_cast<int>(kLightingRecordBytes); }

// The first of the results that is not done, else done.
int FirstFailure(std::initializer_list<int> results) {
  for (int result : results) {
    if (result != kDone) return result;
  }
  return kDone;
}

}  // namespace

int WriteLightingBytes(KeyboardCommands& commands, int profile, int offset, const uint8_t* data, int length) {
  const int begun = commands.Begin();
  const int written = commands.WriteLighting(data, length, RecordOffset(profile) + offset);
  // All three results are computed before any is checked, so a failed Begin still has its write
  // and End sent.
  return FirstFailure({begun, written, commands.End()});
}

int WriteLightingByte(KeyboardCommands& commands, int profile, int offset, uint8_t value) {
  return WriteLightingBytes(commands, profile, offset, &value, 1);
}

int WriteUserSetBytes(KeyboardCommands& commands, int offset, const uint8_t* data, int length) {
  const int begun = commands.Begin();
  int written = kDone;
  // Pieces go to offset, offset + 45, offset + 90 and so on; a length of 100 is sent as 45, 45 and
  // 10 bytes. The loop stops after the first piece that fails, and that piece's code is returned
  // once End has run.
  for (int done = 0; done < length && written == kDone; done += kUserSetsWritePiece) {
    written = commands.WriteUserSets(data + done, std::min(kUserSetsWritePiece, length - done), offset + done);
  }
  return FirstFailure({begun, written, commands.End()});
}

void TakeAsPanelReads(LightingRecord& record) {
  // A rate of 7 becomes 3; a tool of 2 becomes 0 while 1 stays.
  record[kLightingReportRate] = std::min(record[kLightingReportRate], kHighestReportRate);
  if (record[kLightingTool] > kHighestTool) record[kLightingTool] = kPen;
}

LightingRead ReadLightingRecord(KeyboardCommands& commands, int profile) {
  LightingRead read{kNoKeyboard, {}};
  uint8_t answer[kReportDataBytes] = {};
  // One report's data is asked for and only the record's size is kept; a failure returns with the
  // record still all zero.
  read.result = commands.ReadLighting(answer, kReportDataBytes, RecordOffset(profile));
  if (read.result != kDone) return read;
  std::copy_n(answer, read.record.size(), read.record.begin());
  TakeAsPanelReads(read.record);
  return read;
}

UserSetsRead ReadProfileUserSets(KeyboardCommands& commands, int profile) {
  UserSetsRead read{kDone, {}};
  uint8_t answer[kReportDataBytes] = {};
  for (int offset = 0; offset < static_cast<int>(kUserSetsReadBytes); offset += kUserSetsPiece) {
    // answer is reused for each piece. On a failure the loop ends with that code in read.result,
    // and the earlier pieces are already copied in.
    read.result = commands.ReadUserSets(answer, kUserSetsPiece, offset, profile);
    if (read.result != kDone) break;
    std::copy_n(answer, kUserSetsPiece, read.sets.begin() + offset);
  }
  return read;
}

}  // namespace tavrel::device
