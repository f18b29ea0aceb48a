// Reads the keyboard's configuration (three key tables and the macro area) into
// a profile record, and writes it as a profile file. What the keyboard holds
// never includes texts.
#pragma once
#include <string>

#include "device/keyboard_commands.h"
#include "model/program_state.h"
#include "model/text_source.h"

namespace tavrel {

enum class KeyboardRead {
  kComplete,          // the key tables and every macro
  kMacrosUnreadable,  // the key tables, but the macro area could not be read or is damaged
  kUnreadable,        // no active profile or a key table missing: nothing to use
};

// Replaces `record` with what the keyboard holds, unless nothing could be read.
// With kMacrosUnreadable the record keeps the key tables and the macros read
// before the damage (none when the area could not be read at all).
KeyboardRead ReadKeyboard(ProgramState& state, device::KeyboardCommands& commands, const TextSource& texts,
                          ProfileRecord& record);

enum SnapshotResult : int {
  kSnapshotWritten = 1,
  kSnapshotUnreadable = 0,         // the keyboard could not be read
  kSnapshotMacrosUnreadable = -1,  // its macros could not be read: a backup without them is no backup
  kSnapshotNotWritten = -2,        // read, but the file could not be written
};
// Writes the file only when the whole keyboard was read.
SnapshotResult KeyboardSnapshot(ProgramState& state, device::KeyboardCommands& commands, const TextSource& texts,
                                const std::string& path);

}  // namespace tavrel
