// The simulated keyboard's memory on disk, so that it survives restarts.
#pragma once
#include <string>

#include "sim/keyboard_memory.h"

namespace tavrel::sim {

// TAVREL_KEYBOARD_STATE when set and not empty, else "keyboard-state.bin" in
// the given folder (the folder of the program or library that hosts the keyboard).
std::string DefaultKeyboardStatePath(const std::string& moduleFolder);

// Writes a file beside the target and renames it over the target, so a crash
// never leaves half a state behind. False when the file could not be written.
bool SaveKeyboardState(const KeyboardMemory& memory, const std::string& path);
// False (and the memory untouched) when the file is missing, truncated, of
// another format, or its areas do not have the sizes a keyboard has. A file
// saved before the keyboard had its G-keys is given them as it is loaded.
bool LoadKeyboardState(const std::string& path, KeyboardMemory* memory);

}  // namespace tavrel::sim
