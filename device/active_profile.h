// Which of the three on-board profiles the keyboard uses. The index is cached
// in the program state (-1 while unknown) and read from the settings block.
#pragma once
#include "device/keyboard_commands.h"
#include "model/program_state.h"

namespace tavrel::device {

// The cached index, read from the keyboard when unknown; -1 when it cannot be read.
int GetActiveProfile(ProgramState& state, KeyboardCommands& commands);
// Tells the keyboard to use that profile; a negative index does nothing. On
// success the cache holds the index, on a failed write it becomes unknown.
void SetActiveProfile(ProgramState& state, KeyboardCommands& commands, int index);

}  // namespace tavrel::device
