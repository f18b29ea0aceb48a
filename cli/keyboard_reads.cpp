/*
 * Reads named areas of keyboard memory into a byte vector through KeyboardCommands, and formats
 * bytes as hex lines. The name checks decide which names reach ReadKeyboardArea. ReadKeyboardArea
 * treats any name it does not recognise as the macro area.
 */
#include "cli/keyboard_reads.h"

#include <algorithm>

#include "device/command_report.h"
#include "device/lighting.h"
#include "macro/macro_area.h"
#include "model/keyboard_mirror.h"

namespace tavrel::cli {

bool IsKeyboardArea(const std::string& name) {
  return name == "settings" || name == "lighting" || name == "default-keymap" || name == "macro-area" ||
         AreaTakesProfile(name);
}

bool AreaTakesProfile(const std::string& name) { return name == "usersets" || name == "keymap"; }

int ReadKeyboardArea(device::KeyboardCommands& commands, const std::string& name, int profile,
                     std::vector<uint8_t>& bytes) {
  if (name == "settings") {
    bytes.assign(kSettingsBytes, 0);
    return commands.ReadSettings(bytes.data());
  }
  if (name == "keymap" || name == "default-keymap") {
    bytes.assign(kKeyMapBytes, 0);
    // Only keymap is read per profile; default-keymap ignores the profile.
    return name == "keymap" ? commands.ReadKeyMap(bytes.data(), profile) : commands.ReadDefaultKeyMap(bytes.data());
  }
  if (name == "lighting") {
    // The three records as the keyboard holds them, without the panel's reading rules.
    bytes.assign(3 * kLightingRecordBytes, 0);
    uint8_t answer[device::kReportDataBytes];
    // Each record is its own command at its byte offset. The first failing result is returned, and
    // bytes is left partly filled.
    for (size_t offset = 0; offset < bytes.size(); offset += kLightingRecordBytes) {
      const int result = commands.ReadLighting(answer, kLightingRecordBytes, static_cast<int>(offset));
      if (result != device::kDone) return result;
      std::copy_n(answer, kLightingRecordBytes, bytes.begin() + offset);
    }
    return device::kDone;
  }
  if (name == "usersets") {
    const device::UserSetsRead read = device::ReadProfileUserSets(commands, profile);
    // Only the first kUserSetsReadBytes of the answer are kept.
    bytes.assign(read.sets.begin(), read.sets.begin() + kUserSetsReadBytes);
    return read.result;
  }
  // Reads the header first. If the header gives another length, the whole area is read again from
  // the start at that length.
  bytes.assign(kMacroAreaHeaderBytes, 0);
  const int result = commands.ReadMacroArea(bytes.data(), static_cast<int>(bytes.size()));
  if (result != device::kDone) return result;
  const size_t length = MacroAreaLengthFromHeader(bytes.data(), bytes.size());
  if (length == bytes.size()) return result;
  bytes.assign(length, 0);
  return commands.ReadMacroArea(bytes.data(), static_cast<int>(length));
}

std::string HexLines(const std::vector<uint8_t>& bytes) {
  static const char kDigits[] = "0123456789abcdef";
  std::string text;
  for (size_t i = 0; i < bytes.size(); ++i) {
    text += kDigits[bytes[i] >> 4];
    text += kDigits[bytes[i] & 15];
    // Example: 17 bytes give one line of 16 pairs and a second line holding one pair; no bytes
    // give an empty string.
    text += (i % 16 == 15 || i + 1 == bytes.size()) ? '\n' : ' ';
  }
  return text;
}

}  // namespace tavrel::cli
