// Reads the keyboard's configuration (three key tables and the macro area) and
// writes it as a profile file. A snapshot never holds texts.
#pragma once
#include <string>

#include "device/keyboard_commands.h"
#include "model/program_state.h"
#include "model/text_source.h"

namespace tavrel {

// 1 when the file was written; 0 when the keyboard could not be read or the
// file not written. A damaged macro area keeps the macros read before the damage.
int KeyboardSnapshot(ProgramState& state, device::KeyboardCommands& commands, const TextSource& texts,
                     const std::string& path);

}  // namespace tavrel
