/*
 * Scans a 32-bit picture row by row, turning each horizontal stretch of non-transparent pixels
 * into a one-row rectangle and handing the rectangles to the callback in batches, each with a
 * bounding box that grows over the whole scan.
 */
#include "skinui/region_runs.h"

#include <algorithm>

namespace tavrel {

std::size_t CollectOpaqueRuns(
    const std::uint8_t* pixels, int width, int height, int stride, std::uint32_t keyColour, std::uint32_t tolerance,
    std::size_t batchSize, const std::function<void(const std::vector<RunRect>& rects, const RunRect& bounds)>& batch) {
  // Key bytes in red, green, blue order, matched against the pixel's bytes in
  // memory order; with the white key used for masks the order does not matter.
  std::uint8_t low[3];
  std::uint8_t high[3];
  for (int i = 0; i < 3; ++i) {
    const unsigned key = (keyColour >> (8 * i)) & 0xFF;
    const unsigned span = (tolerance >> (8 * i)) & 0xFF;
    low[i] = static_cast<std::uint8_t>(key);
    // Example: key 0xFFFFFF with tolerance 0 gives low and high 255 for every byte, so only pure
    // white is transparent; the fourth byte of each pixel is never looked at.
    high[i] = static_cast<std::uint8_t>(std::min(key + span, 255u));
  }
  auto transparent = [&](const std::uint8_t* p) {
    return p[0] >= low[0] && p[0] <= high[0] && p[1] >= low[1] && p[1] <= high[1] && p[2] >= low[2] && p[2] <= high[2];
  };

  std::vector<RunRect> rects;
  rects.reserve(std::min<std::size_t>(batchSize, 100));
  RunRect bounds{0, 0, 0, 0};
  std::size_t total = 0;
  for (int y = 0; y < height; ++y) {
    const std::uint8_t* row = pixels + static_cast<std::ptrdiff_t>(y) * stride;
    int x = 0;
    while (x < width) {
      while (x < width && transparent(row + 4 * x)) ++x;
      if (x == width) break;
      const int start = x;
      while (x < width && !transparent(row + 4 * x)) ++x;
      const RunRect run{start, y, x, y + 1};
      if (total == 0) {
        bounds = run;
      } else {
        bounds.left = std::min(bounds.left, run.left);
        bounds.right = std::max(bounds.right, run.right);
        // Rows are scanned downward, so the newest run always has the lowest bottom; top stays at
        // the first run's row.
        bounds.bottom = run.bottom;
      }
      rects.push_back(run);
      ++total;
      // A batch size of 0 never equals the count here, so all runs then arrive in the one call
      // after the loop.
      if (rects.size() == batchSize) {
        batch(rects, bounds);
        rects.clear();
      }
    }
  }
  if (!rects.empty()) batch(rects, bounds);
  return total;
}

}  // namespace tavrel
