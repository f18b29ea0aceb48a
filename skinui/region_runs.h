// A window's shape from a mask picture: one rectangle per horizontal run of
// non-transparent pixels, handed over in batches.
#pragma once
#include <cstddef>
#include <cstdint>
#include <functional>
#include <vector>

namespace tavrel {

struct RunRect {
  int left;
  int top;
  int right;   // exclusive
  int bottom;  // exclusive
};

inline constexpr std::size_t kRegionBatch = 2000;

// pixels: 32-bit pixels, rows top-down, `stride` bytes apart. A pixel is
// transparent when each of its first three bytes lies in [key, key + tolerance]
// (upper bound 255), compared in memory order against the key's red, green and
// blue bytes. keyColour and tolerance are 0x00BBGGRR values.
// `batch` receives every `batchSize` rectangles and the rest at the end, with
// the bounding box of all rectangles so far. Returns the number of runs.
std::size_t CollectOpaqueRuns(
    const std::uint8_t* pixels, int width, int height, int stride, std::uint32_t keyColour, std::uint32_t tolerance,
    std::size_t batchSize, const std::function<void(const std::vector<RunRect>& rects, const RunRect& bounds)>& batch);

}  // namespace tavrel
