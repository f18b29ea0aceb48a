// The keyboard's lighting, one on-board profile at a time: the profile's
// 42-byte lighting record in the lighting area (at 42 x profile) and its ten
// user sets. Every operation hands back the result code of its commands (1
// done, else that of the first command that failed; see keyboard_commands.h).
#pragma once
#include <array>
#include <cstdint>

#include "device/keyboard_commands.h"
#include "model/keyboard_mirror.h"

namespace tavrel::device {

// Byte offsets inside a lighting record.
enum LightingField : int {
  kLightingEffect = 0,
  kLightingBrightness = 1,   // 0 to 5
  kLightingSpeed = 2,        // 0 to 5
  kLightingUserSet = 3,      // selected user set, 0 to 9
  kLightingDirection = 4,    // 255 or 0
  kLightingReportRate = 15,  // the four report-rate buttons, 0 to 3
  kLightingTool = 16,        // user-set tool: 0 pen, 1 eraser
};

using LightingRecord = std::array<uint8_t, kLightingRecordBytes>;
// Ten sets of 21 bytes from the start of the profile's page; the page's last
// 40 bytes are never read and stay zero.
using UserSets = std::array<uint8_t, kUserSetsPageBytes>;

struct LightingRead {
  int result;
  LightingRecord record;  // all zero unless result is 1
};

struct UserSetsRead {
  int result;
  UserSets sets;  // bytes past a failed read stay zero
};

// Writes `length` bytes (up to one report's data) of the profile's record
// from `offset`, inside Begin and End.
int WriteLightingBytes(KeyboardCommands& commands, int profile, int offset, const uint8_t* data, int length);
int WriteLightingByte(KeyboardCommands& commands, int profile, int offset, uint8_t value);
// Writes `length` bytes of the panel profile's user sets from user-set offset
// `offset`, in writes of at most 45 bytes, inside one Begin and End. Stops at
// the first write that fails.
int WriteUserSetBytes(KeyboardCommands& commands, int offset, const uint8_t* data, int length);

// The record as the panel takes it: a report rate above 3 reads as 3, a tool
// above 1 as the pen.
void TakeAsPanelReads(LightingRecord& record);

// The reads send no Begin or End: a caller reading several things brackets
// them all once, as the lighting panel's read-back does. The record comes as
// TakeAsPanelReads leaves it.
LightingRead ReadLightingRecord(KeyboardCommands& commands, int profile);
UserSetsRead ReadProfileUserSets(KeyboardCommands& commands, int profile);

}  // namespace tavrel::device
