#include "model/fresh_memory.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <memory>

namespace tavrel {
namespace {

// A block partly written, its first pages still fresh, then mapped for writing
// (the loader's case is wholly fresh, then zeroed and filled): what it held
// stays, and all of it can be written.
TEST(MapForWriting, KeepsWhatTheBlockHolds) {
  constexpr size_t kBytes = 4 << 20;  // large enough to be fresh memory of its own
  constexpr size_t kFreshPrefix = 64 << 10;
  std::unique_ptr<uint8_t[]> block(new uint8_t[kBytes]);
  for (size_t i = kFreshPrefix; i < kBytes; ++i) block[i] = uint8_t(i * 13);
  MapForWriting(block.get(), kBytes);
  size_t kept = 0;
  for (size_t i = kFreshPrefix; i < kBytes; ++i) kept += block[i] == uint8_t(i * 13) ? 1 : 0;
  EXPECT_EQ(kept, kBytes - kFreshPrefix);
  for (size_t i = 0; i < kBytes; ++i) block[i] = uint8_t(i);
  EXPECT_EQ(block[kBytes - 1], uint8_t(kBytes - 1));

  MapForWriting(block.get(), 0);
  MapForWriting(nullptr, 0);  // an empty table has no storage
}

}  // namespace
}  // namespace tavrel
