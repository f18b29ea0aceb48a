/*
 * Checks CollectOpaqueRuns, which scans rows of 4-byte pixels and reports each horizontal run of
 * pixels that differ from a colour key as a one-row RunRect with exclusive right and bottom edges.
 * Picture builds all-white test images in blue, green, red byte order. Runs gathers every batch
 * the callback receives, and can record batch sizes, so tests can check contents, batching,
 * tolerance and row stride.
 */
#include "skinui/region_runs.h"

#include <gtest/gtest.h>

#include <set>
#include <tuple>

namespace tavrel {
namespace {

// The fourth byte of every Picture pixel is 0xFF, yet all-white pictures give no runs, so that
// byte plays no part in matching this key.
constexpr std::uint32_t kWhite = 0x00FFFFFF;

struct Picture {
  int width;
  int height;
  std::vector<std::uint8_t> bytes;
  // Every byte starts at 0xFF, so each pixel is pure white until Set changes it.
  Picture(int w, int h) : width(w), height(h), bytes(static_cast<std::size_t>(w) * h * 4, 0xFF) {}
  void Set(int x, int y, std::uint8_t b, std::uint8_t g, std::uint8_t r) {
    std::uint8_t* p = &bytes[(static_cast<std::size_t>(y) * width + x) * 4];
    p[0] = b;
    p[1] = g;
    p[2] = r;
  }
};

std::vector<RunRect> Runs(const Picture& pic, std::size_t batchSize, std::vector<std::size_t>* batches = nullptr) {
  std::vector<RunRect> all;
  CollectOpaqueRuns(pic.bytes.data(), pic.width, pic.height, pic.width * 4, kWhite, 0, batchSize,
                    [&](const std::vector<RunRect>& rects, const RunRect&) {
                      if (batches) batches->push_back(rects.size());
                      all.insert(all.end(), rects.begin(), rects.end());
                    });
  return all;
}

TEST(RegionRuns, OnlyPureWhiteIsCutAway) {
  Picture pic(6, 2);
  pic.Set(1, 0, 0xFE, 0xFF, 0xFF);  // almost white stays
  pic.Set(2, 0, 0x00, 0x00, 0x00);
  pic.Set(4, 0, 0xFF, 0xFF, 0xFE);
  pic.Set(5, 1, 0x10, 0x20, 0x30);
  const auto runs = Runs(pic, kRegionBatch);
  ASSERT_EQ(runs.size(), 3u);
  // Pixels 1 and 2 of row 0 are adjacent, so they form one run from 1 to 3; edges are exclusive.
  EXPECT_EQ(std::tie(runs[0].left, runs[0].top, runs[0].right, runs[0].bottom), std::make_tuple(1, 0, 3, 1));
  EXPECT_EQ(std::tie(runs[1].left, runs[1].right), std::make_tuple(4, 5));
  EXPECT_EQ(std::tie(runs[2].left, runs[2].top, runs[2].right, runs[2].bottom), std::make_tuple(5, 1, 6, 2));
}

TEST(RegionRuns, AllWhiteGivesNothing) {
  Picture pic(4, 4);
  EXPECT_TRUE(Runs(pic, kRegionBatch).empty());
}

TEST(RegionRuns, ToleranceWidensTheKeyPerByte) {
  Picture pic(3, 1);
  pic.Set(0, 0, 0xF0, 0xF0, 0xF0);
  pic.Set(1, 0, 0xEF, 0xF0, 0xF0);
  // Per byte, the key up to key plus tolerance counts as key: 0xF0 and 0xFF (0xF0 + 0x0F) match,
  // 0xEF is below and makes the only run.
  std::size_t count = CollectOpaqueRuns(pic.bytes.data(), 3, 1, 12, 0x00F0F0F0, 0x00101010, kRegionBatch,
                                        [](const auto&, const auto&) {});
  EXPECT_EQ(count, 1u);  // only the pixel with a byte below the key
}

TEST(RegionRuns, ManyRunsArriveInFullBatchesAndARest) {
  // A checkerboard of 100 x 50: every other pixel is a run of its own.
  Picture pic(100, 50);
  for (int y = 0; y < 50; ++y)
    for (int x = (y & 1); x < 100; x += 2) pic.Set(x, y, 0, 0, 0);
  std::vector<std::size_t> batches;
  const auto runs = Runs(pic, kRegionBatch, &batches);
  ASSERT_EQ(runs.size(), 2500u);
  // Fifty runs per row over fifty rows make 2,500, delivered as one full batch of kRegionBatch and
  // a final batch with the remainder.
  EXPECT_EQ(batches, (std::vector<std::size_t>{2000, 500}));
  std::set<std::pair<int, int>> cells;
  for (const auto& r : runs) {
    EXPECT_EQ(r.right - r.left, 1);
    cells.insert({r.left, r.top});
  }
  EXPECT_EQ(cells.size(), 2500u);
}

TEST(RegionRuns, RowsArePaddedByStride) {
  std::vector<std::uint8_t> bytes(2 * 16, 0xFF);  // 3 pixels + 4 bytes of padding per row
  // Rows start every 16 bytes whatever the width, so pixel 1 of row 1 begins at byte 16 + 4.
  bytes[16 + 4] = 0;                              // row 1, pixel 1
  std::vector<RunRect> all;
  CollectOpaqueRuns(bytes.data(), 3, 2, 16, kWhite, 0, kRegionBatch,
                    [&](const auto& rects, const auto&) { all = rects; });
  ASSERT_EQ(all.size(), 1u);
  EXPECT_EQ(std::tie(all[0].left, all[0].top), std::make_tuple(1, 1));
}

}  // namespace
}  // namespace tavrel
