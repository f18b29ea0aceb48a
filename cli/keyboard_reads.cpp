#include "cli/keyboard_reads.h"

#include <algorithm>

#include "macro/macro_area.h"
#include "model/keyboard_mirror.h"

namespace tavrel::cli {
namespace {

constexpr int kAnswerBytes = 56;

// Reads `total` bytes in answer-sized pieces through `readPiece(destination56, length, offset)`.
template <typename ReadPiece>
int ReadInPieces(size_t total, std::vector<uint8_t>& bytes, ReadPiece readPiece, int pieceLength = kAnswerBytes) {
  bytes.assign(total, 0);
  uint8_t piece[kAnswerBytes];
  for (size_t offset = 0; offset < total; offset += pieceLength) {
    const int length = static_cast<int>(std::min<size_t>(pieceLength, total - offset));
    const int result = readPiece(piece, length, static_cast<int>(offset));
    if (result != device::kDone) return result;
    std::copy(piece, piece + length, bytes.begin() + offset);
  }
  return device::kDone;
}

}  // namespace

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
    return name == "keymap" ? commands.ReadKeyMap(bytes.data(), profile) : commands.ReadDefaultKeyMap(bytes.data());
  }
  if (name == "lighting") {
    return ReadInPieces(3 * kLightingRecordBytes, bytes, [&](uint8_t* piece, int length, int offset) {
      return commands.ReadLighting(piece, length, offset);
    }, kLightingRecordBytes);
  }
  if (name == "usersets") {
    return ReadInPieces(kUserSetsReadBytes, bytes, [&](uint8_t* piece, int length, int offset) {
      return commands.ReadUserSets(piece, length, offset, profile);
    });
  }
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
    text += (i % 16 == 15 || i + 1 == bytes.size()) ? '\n' : ' ';
  }
  return text;
}

}  // namespace tavrel::cli
