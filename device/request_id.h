// Request ids: a sum of per-byte weights over the parts of a request. The device
// service only needs the same table for every request.
#pragma once
#include <cstddef>
#include <cstdint>

#include "device/service_abi.h"

namespace tavrel::device {

class RequestId {
 public:
  RequestId& Add(const void* bytes, size_t count);
  RequestId& Add(const service::Selector& selector) { return Add(&selector, sizeof selector); }
  // Four little-endian bytes; 0 for "no callback" / "no tag".
  RequestId& AddU32(uint32_t value);
  // The four low bytes of the callback's address.
  RequestId& AddCallback(service::EventCallback callback) {
    return AddU32(static_cast<uint32_t>(reinterpret_cast<uintptr_t>(callback)));
  }
  uint32_t Value() const { return sum_; }

 private:
  uint32_t sum_ = 0;
};

// The weight of one byte value: a fixed permutation of 0..255.
uint8_t RequestIdWeight(uint8_t byte);

}  // namespace tavrel::device
