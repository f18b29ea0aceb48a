// Writes the profile record into the keyboard: the macro area and the key
// tables of all three on-board profiles (import) or of the active one (Apply).
#pragma once
#include "device/keyboard_commands.h"
#include "model/program_state.h"

namespace tavrel::device {

struct UploadResult {
  int result;              // 1 when the last key table was written, else 0
  const char* messageKey;  // language text the caller shows afterwards, or null
};

// The caller holds the profile lock; the upload takes the upload lock itself.
UploadResult Upload(ProgramState& state, KeyboardCommands& commands, bool allProfiles);

}  // namespace tavrel::device
