// Writes the profile record into the keyboard: the macro area and the key
// tables of all three on-board profiles (import) or of the active one (Apply).
#pragma once
#include <cstddef>
#include <optional>
#include <vector>

#include "device/keyboard_commands.h"
#include "macro/macro_area.h"
#include "model/key_codes.h"
#include "model/program_state.h"

namespace tavrel::device {

// Where the keyboard, read back after an upload, does not hold what was sent.
constexpr int kMacroAreaPage = -1;
struct UploadMismatch {
  int readResult = kDone;     // the read-back's result code; kDone when it was read and differs
  int page = kMacroAreaPage;  // the key table (0 to 2) that differs, or the macro area
  size_t offset = 0;          // the first byte that differs
  // The bytes are those sent, but this key's position does not do what its
  // entry asks (a key code the keyboard cannot send, say); 0 otherwise.
  KeyCode key = 0;
};

struct UploadResult {
  // 1 when the last key table was written and, when uploads are verified, the
  // keyboard read back holds every byte sent; else 0.
  int result = 0;
  // How the macros met the keyboard's capacity, for the caller to tell the user;
  // empty when the upload stopped short of the writes for another reason (no
  // record, out of memory, no known active profile).
  std::optional<MacroFit> macroFit;
  // The keyboard's result code of the last key-table write; kNoKeyboard when
  // the upload stopped before writing.
  int lastWrite = kNoKeyboard;
  // Set when the writes were done but the read-back found the keyboard holding
  // something else, or could not read it.
  std::optional<UploadMismatch> mismatch;
  // Set when Apply wrote nothing because the keyboard named an active profile
  // it does not have (it counts 0 to 2): the number it gave.
  std::optional<int> unknownActiveProfile;
  // Keys assigned something in the profiles written that have no position on
  // this keyboard: the rest was written, these the keyboard cannot play.
  std::vector<KeyCode> keysWithoutPosition;
  // Keys of the profiles written assigned a macro the record does not hold:
  // the keyboard plays the first macro on them.
  std::vector<KeyCode> keysWithoutMacro;
};

// Takes a snapshot of the record (the upload copy) and uploads that, under the upload lock.
// With state.verifyUploads set, the macro area and the key tables written are
// read back after the writes and compared with what was sent, byte for byte
// and by what each key position then does.
UploadResult Upload(ProgramState& state, KeyboardCommands& commands, bool allProfiles);

}  // namespace tavrel::device
