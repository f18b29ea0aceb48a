// Writes the profile record into the keyboard: the macro area and the key
// tables of all three on-board profiles (import) or of the active one (Apply).
#pragma once
#include <optional>

#include "device/keyboard_commands.h"
#include "macro/macro_area.h"
#include "model/program_state.h"

namespace tavrel::device {

struct UploadResult {
  int result;  // 1 when the last key table was written, else 0
  // How the macros met the keyboard's capacity, for the caller to tell the user;
  // empty when the upload stopped short of the writes for another reason (no
  // record, out of memory, no known active profile).
  std::optional<MacroFit> macroFit;
  // The keyboard's result code of the last key-table write; kNoKeyboard when
  // the upload stopped before writing.
  int lastWrite = kNoKeyboard;
};

// The caller holds the profile lock; the upload takes the upload lock itself.
UploadResult Upload(ProgramState& state, KeyboardCommands& commands, bool allProfiles);

}  // namespace tavrel::device
