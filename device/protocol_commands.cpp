/*
 * Implements the command set by building one report per command and handing it to the command
 * exchange. Simple does one exchange and turns the answer's status byte into a result code before
 * copying data out. Chunked splits a transfer into report-sized pieces at rising offsets and stops
 * at the first piece that fails. Key-map commands check the page before any exchange. The user-set
 * commands place each profile's page kUserSetsPageBytes apart; the write reads the shared panel
 * profile at each call.
 */
#include "device/protocol_commands.h"

#include <algorithm>
#include <cstring>

#include "device/command_report.h"
#include "model/keyboard_mirror.h"

namespace tavrel::device {
namespace {

bool ValidPage(int page) { return page >= 0 && page < kKeyMapPages; }

// A key-map page's size as the chunked exchange counts it, so that a page's
// offset is worked out in int and not in size_t.
constexpr int kPageBytes = static_cast<int>(kKeyMapBytes);

}  // namespace

int ProtocolCommands::Simple(uint8_t command, int length, int offset, const uint8_t* data, uint8_t* destination,
                             size_t destinationLength) {
  // Data bytes go out only with a pointer and a positive length; a read sends its length with no
  // data.
  const size_t dataLength = (data != nullptr && length > 0) ? static_cast<size_t>(length) : 0;
  // Length is cut to 8 bits and offset to 16. For example, page 2's last chunk starts at 2 x 512 +
  // 504 = 1528.
  const Report report =
      BuildCommandReport(command, static_cast<uint8_t>(length), static_cast<uint16_t>(offset), data, dataLength);
  Report answer{};
  size_t answerLength = 0;
  const int result = exchange_.Exchange(report.data(), report.size(), answer.data(), answer.size(), &answerLength);
  // A failed exchange returns its own code unchanged, before the status byte is looked at.
  if (result != kDone) return result;
  // Both error statuses return before the copy, so the destination is left untouched.
  if (answer[kFieldStatus] == kAnswerStatusFF) return kStatusFF;
  if (answer[kFieldStatus] == kAnswerStatusFE) return kStatusFE;
  // At most one report's data is copied, however large destinationLength is.
  if (destination != nullptr)
    std::memcpy(destination, &answer[kFieldData], std::min(destinationLength, kReportDataBytes));
  return kDone;
}

int ProtocolCommands::Chunked(uint8_t command, int total, int base, const uint8_t* source, uint8_t* destination) {
  // A 512-byte page goes out as nine 56-byte chunks and one last chunk of 8 bytes; for page 1 the
  // offsets run from 512 to 1016.
  for (int chunk = 0; chunk < total; chunk += static_cast<int>(kReportDataBytes)) {
    const int length = std::min(static_cast<int>(kReportDataBytes), total - chunk);
    const int result = Simple(command, length, base + chunk, source ? source + chunk : nullptr,
                              destination ? destination + chunk : nullptr, length);
    if (result != kDone) return result;
  }
  return kDone;
}

int ProtocolCommands::Begin() { return Simple(kCmdBegin, 0, 0, nullptr, nullptr, 0); }

int ProtocolCommands::End() {
  // Every End waits kEndPauseMs, 10 ms, before its report is sent.
  exchange_.TheClock().SleepMs(kEndPauseMs);
  return Simple(kCmdEnd, 0, 0, nullptr, nullptr, 0);
}

int ProtocolCommands::ReadSettings(uint8_t* settings48) {
  return Simple(kCmdReadSettings, kSettingsBytes, 0, nullptr, settings48, kSettingsBytes);
}

int ProtocolCommands::WriteSettings(const uint8_t* settings48) {
  return Simple(kCmdWriteSettings, kSettingsBytes, 0, settings48, nullptr, 0);
}

int ProtocolCommands::ReadLighting(uint8_t* destination56, int length, int offset) {
  return Simple(kCmdReadLighting, length, offset, nullptr, destination56, kReportDataBytes);
}

int ProtocolCommands::WriteLighting(const uint8_t* data, int length, int offset) {
  return Simple(kCmdWriteLighting, length, offset, data, nullptr, 0);
}

int ProtocolCommands::ReadKeyMap(uint8_t* destination512, int page) {
  // A page outside 0 to 2 returns -201 without any exchange.
  if (!ValidPage(page)) return kBadPage;
  return Chunked(kCmdReadKeyMap, kPageBytes, page * kPageBytes, nullptr, destination512);
}

int ProtocolCommands::WriteKeyMap(const uint8_t* source512, int page) {
  if (!ValidPage(page)) return kBadPage;
  return Chunked(kCmdWriteKeyMap, kPageBytes, page * kPageBytes, source512, nullptr);
}

int ProtocolCommands::ReadMacroArea(uint8_t* destination, int count) {
  // A count of 0 sends nothing and returns done.
  return Chunked(kCmdReadMacroArea, count, 0, nullptr, destination);
}

int ProtocolCommands::WriteMacroArea(const uint8_t* source, int count) {
  return Chunked(kCmdWriteMacroArea, count, 0, source, nullptr);
}

int ProtocolCommands::ReadDefaultKeyMap(uint8_t* destination512) {
  // The factory map is read from offset 0 with the same chunking, and takes no page.
  return Chunked(kCmdReadDefaultKeyMap, kPageBytes, 0, nullptr, destination512);
}

int ProtocolCommands::ReadUserSets(uint8_t* destination56, int length, int offset, int profile) {
  return Simple(kCmdReadUserSets, length, offset + static_cast<int>(kUserSetsPageBytes) * profile, nullptr,
                destination56, kReportDataBytes);
}

int ProtocolCommands::WriteUserSets(const uint8_t* data, int length, int offset) {
  // The profile is loaded at each call, so every piece uses the panel profile current when that
  // piece is sent.
  return Simple(kCmdWriteUserSets, length, offset + static_cast<int>(kUserSetsPageBytes) * panelProfile_.load(), data,
                nullptr, 0);
}

}  // namespace tavrel::device
