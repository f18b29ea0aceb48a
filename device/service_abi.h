// The binary interface of the device-service library: its exported functions and
// the records it hands to the event callback. Fields that carry a pointer are
// pointer-sized; everything else keeps its 32-bit width.
#pragma once
#include <cstdint>

namespace tavrel::service {

// Names one collection of the keyboard.
struct Selector {
  uint32_t matchFlags;  // always 0x0000000F
  uint16_t vendorId;    // 0x0C45
  uint16_t productId;   // 0x7505
  uint16_t usagePage;
  uint16_t usage;
  uint32_t reserved;
};
static_assert(sizeof(Selector) == 16, "selector is 16 bytes");

// Input on the consumer collection: the report bytes hang off the eighth field.
struct ConsumerInput {
  uint32_t reserved[7];
  const uint8_t* bytes;
  uint32_t length;
};

// A request as the callback sees it.
struct RequestDescriptor {
  uint32_t tag;         // the tag the request was issued with
  uint32_t value;       // presence count, or the vendor report's length
  const uint8_t* data;  // vendor report bytes
  uint32_t reserved;
  ConsumerInput* consumer;  // consumer input, else null
};

enum : uint32_t { kEventPresence = 0, kEventInput = 1 };

struct Event {
  uint32_t kind;
  uint32_t reserved;
  RequestDescriptor* request;
};

using EventCallback = int (*)(Event* event);

extern "C" {
using InitFn = int (*)(int);
using RequestGetDeviceCountFn = int (*)(const Selector*, void*, uint32_t, uint32_t requestId, void*);
using RequestAsyncReadFn = int (*)(const Selector*, EventCallback, uint32_t tag, uint32_t requestId, uint32_t* handle);
using RequestStatusWriteFn = int (*)(const Selector*, EventCallback, uint32_t tag, const void* data, uint32_t length,
                                     uint32_t requestId, uint32_t* handle);
using RequestWriteOneFn = int (*)(const Selector*, void*, uint32_t, const uint8_t* report, uint32_t length,
                                  uint32_t requestId, void*);
using DeleteRequestFromUnitIdFn = int (*)(uint32_t handle);
// Present in the library but never called by the program.
using UnusedFn = int (*)();
}

// The twelve exports, in the order the program checks them.
constexpr const char* kExportNames[12] = {"Init",
                                          "Debug",
                                          "End",
                                          "RequestGetDeviceCount",
                                          "RequestAsyncRead",
                                          "RequestStatusWrite",
                                          "RequestWriteOne",
                                          "RequestWrite",
                                          "RequestStatusGet",
                                          "RequestStatusSetFeature",
                                          "DeleteRequestFromUnitId",
                                          "DeleteRequestFromHandle"};

// The six functions the program calls.
struct ServiceApi {
  InitFn Init = nullptr;
  RequestGetDeviceCountFn RequestGetDeviceCount = nullptr;
  RequestAsyncReadFn RequestAsyncRead = nullptr;
  RequestStatusWriteFn RequestStatusWrite = nullptr;
  RequestWriteOneFn RequestWriteOne = nullptr;
  DeleteRequestFromUnitIdFn DeleteRequestFromUnitId = nullptr;
};

}  // namespace tavrel::service
