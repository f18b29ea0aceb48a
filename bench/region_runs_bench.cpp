// Cutting a window's shape from its mask: runs per second for a typical
// rounded window and for the worst case, a checkerboard (one run per pixel).
#include <benchmark/benchmark.h>

#include <cstdint>
#include <vector>

#include "skinui/region_runs.h"

namespace {

constexpr int kWidth = 1000;
constexpr int kHeight = 420;

std::vector<std::uint8_t> Mask(bool checkerboard) {
  std::vector<std::uint8_t> pixels(static_cast<std::size_t>(kWidth) * kHeight * 4, 0xFF);
  for (int y = 0; y < kHeight; ++y) {
    for (int x = 0; x < kWidth; ++x) {
      // Rounded corners of radius 30 for the typical window.
      const int dx = x < 30 ? 30 - x : x >= kWidth - 30 ? x - (kWidth - 31) : 0;
      const int dy = y < 30 ? 30 - y : y >= kHeight - 30 ? y - (kHeight - 31) : 0;
      const bool opaque = checkerboard ? ((x + y) & 1) == 0 : dx * dx + dy * dy <= 900;
      if (opaque) {
        std::uint8_t* p = &pixels[(static_cast<std::size_t>(y) * kWidth + x) * 4];
        p[0] = p[1] = p[2] = 0x40;
      }
    }
  }
  return pixels;
}

void Runs(benchmark::State& state, bool checkerboard) {
  const auto pixels = Mask(checkerboard);
  std::size_t runs = 0;
  for (auto _ : state) {
    runs = tavrel::CollectOpaqueRuns(pixels.data(), kWidth, kHeight, kWidth * 4, 0x00FFFFFF, 0, tavrel::kRegionBatch,
                                     [](const auto& rects, const auto&) { benchmark::DoNotOptimize(rects.data()); });
  }
  state.counters["runs"] = static_cast<double>(runs);
  state.counters["runs/s"] =
      benchmark::Counter(static_cast<double>(runs), benchmark::Counter::kIsIterationInvariantRate);
}

void BM_RoundedWindowMask(benchmark::State& state) { Runs(state, false); }
void BM_CheckerboardMask(benchmark::State& state) { Runs(state, true); }
BENCHMARK(BM_RoundedWindowMask)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_CheckerboardMask)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
