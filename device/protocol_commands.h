// The keyboard's command set spoken over the command exchange: simple commands,
// paged transfers of 512-byte key maps and counted transfers of the macro area.
#pragma once
#include <atomic>
#include <cstddef>
#include <cstdint>

#include "device/command_exchange.h"
#include "device/keyboard_commands.h"

namespace tavrel::device {

constexpr int kEndPauseMs = 10;
constexpr int kKeyMapPages = 3;

class ProtocolCommands final : public KeyboardCommands {
 public:
  // panelProfile: the profile WriteUserSets addresses, owned by program state.
  ProtocolCommands(CommandExchange& exchange, const std::atomic<int>& panelProfile)
      : exchange_(exchange), panelProfile_(panelProfile) {}

  int Begin() override;
  int End() override;
  int ReadSettings(uint8_t* settings48) override;
  int WriteSettings(const uint8_t* settings48) override;
  int ReadLighting(uint8_t* destination56, int length, int offset) override;
  int WriteLighting(const uint8_t* data, int length, int offset) override;
  int ReadKeyMap(uint8_t* destination512, int page) override;
  int WriteKeyMap(const uint8_t* source512, int page) override;
  int ReadMacroArea(uint8_t* destination, int count) override;
  int WriteMacroArea(const uint8_t* source, int count) override;
  int ReadDefaultKeyMap(uint8_t* destination512) override;
  int ReadUserSets(uint8_t* destination56, int length, int offset, int profile) override;
  int WriteUserSets(const uint8_t* data, int length, int offset) override;

 private:
  // One report; the answer's data (from byte 8) goes to `destination` for reads.
  int Simple(uint8_t command, int length, int offset, const uint8_t* data, uint8_t* destination,
             size_t destinationLength);
  // 56-byte chunks of `total` bytes at base + chunk offset.
  int Chunked(uint8_t command, int total, int base, const uint8_t* source, uint8_t* destination);

  CommandExchange& exchange_;
  const std::atomic<int>& panelProfile_;
};

}  // namespace tavrel::device
