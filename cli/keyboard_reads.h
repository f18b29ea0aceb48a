// Raw reads of the keyboard's areas for `tavrelctl read`.
#pragma once
#include <cstdint>
#include <string>
#include <vector>

#include "device/keyboard_commands.h"

namespace tavrel::cli {

// Area names: settings, lighting, usersets, keymap, default-keymap, macro-area.
bool IsKeyboardArea(const std::string& name);
bool AreaTakesProfile(const std::string& name);

// Reads the area; the result code of the first command that failed, else 1.
// The macro area is read as long as its own header says (16 bytes unmarked).
int ReadKeyboardArea(device::KeyboardCommands& commands, const std::string& name, int profile,
                     std::vector<uint8_t>& bytes);

// Lower-case hex pairs separated by single spaces, 16 bytes a line.
std::string HexLines(const std::vector<uint8_t>& bytes);

}  // namespace tavrel::cli
