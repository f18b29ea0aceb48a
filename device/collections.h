// The keyboard's collections as the device service names them, and the tags of
// the program's requests.
#pragma once
#include <cstdint>

#include "device/service_abi.h"

namespace tavrel::device {

constexpr uint32_t kMatchFlags = 0x0000000F;
constexpr uint16_t kVendorId = 0x0C45;
constexpr uint16_t kProductId = 0x7505;

constexpr service::Selector MakeSelector(uint16_t usagePage, uint16_t usage) {
  return service::Selector{kMatchFlags, kVendorId, kProductId, usagePage, usage, 0};
}

// Command reports and answers, presence, device count.
constexpr service::Selector kVendorCollection = MakeSelector(0xFF1C, 0x0092);
// The keyboard's event codes.
constexpr service::Selector kConsumerCollection = MakeSelector(0x000C, 0x0001);
// The G-key bank report.
constexpr service::Selector kBankCollection = MakeSelector(0x0008, 0x0089);

enum RequestTag : uint32_t {
  kTagConsumer = 0x434F4E53,  // 'CONS'
  kTagVendor = 0x4354524C,    // 'CTRL'
  kTagBank = 0x004C4544,      // "DEL"
};

// Event codes of the consumer collection (first two report bytes, little-endian).
enum KeyboardEvent : uint16_t {
  kEventBankToggle = 767,        // FF 02
  kEventLightingChanged = 1025,  // 01 04
  kEventTraySignalOff = 6160,    // 10 18
  kEventTraySignalOn = 6161,     // 11 18
};

}  // namespace tavrel::device
