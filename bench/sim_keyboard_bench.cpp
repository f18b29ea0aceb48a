// The simulated keyboard's own cost: one command handled, one exchange through
// the service and its delivery thread, one state file written. The program's
// exchanges wait for answers, so this is the floor under every exchange figure.
#include <benchmark/benchmark.h>

#include <condition_variable>
#include <filesystem>
#include <mutex>

#include "corvex/simulated_service.h"
#include "model/little_endian.h"
#include "sim/keyboard_simulator.h"

namespace {

using tavrel::sim::Report;

// Builds one 64-byte WriteKeyMap report: byte 0 is 4, byte 4 the length 56, byte 5 the offset's
// low byte, and bytes 8 to 63 a counting pattern; the checksum is computed from the filled report,
// so it is written last, into bytes 1 and 2.
Report KeyMapChunk() {
  Report report{};
  report[0] = 4;
  report[3] = 8;  // WriteKeyMap
  report[4] = 56;
  report[5] = 0x38;  // offset 56
  for (size_t i = 8; i < 64; ++i) report[i] = static_cast<uint8_t>(i);
  tavrel::WriteU16(&report[1], tavrel::sim::ReportChecksum(report));
  return report;
}

void KeyboardHandlesOneCommand(benchmark::State& state) {
  tavrel::sim::KeyboardSimulator keyboard;
  const Report report = KeyMapChunk();
  for (auto _ : state) {
    benchmark::DoNotOptimize(keyboard.Receive(report));
    // Every Receive adds to the wire log, so it is cleared every 5000 iterations to keep it from
    // growing over a long run.
    if (state.iterations() % 5000 == 0) keyboard.ClearWireLog();
  }
}
BENCHMARK(KeyboardHandlesOneCommand);

// Shared with CountAnswer, which the service's delivery thread calls for each answer; the count
// lets the timing loop tell a new answer from an old one.
std::mutex answerLock;
std::condition_variable answered;
int answers = 0;

int CountAnswer(tavrel::service::Event*) {
  std::lock_guard<std::mutex> hold(answerLock);
  ++answers;
  answered.notify_all();
  return 1;
}

// Each iteration reads the count, writes the report with the lock released, so that CountAnswer
// can take it, then waits until the count changes: one write and its answer. Real time is used
// because the wait happens on another thread.
void ServiceRoundTrip(benchmark::State& state) {
  tavrel::sim::SimulatedService service;
  const tavrel::service::Selector vendor{0x0F, 0x0C45, 0x7505, 0xFF1C, 0x0092, 0};
  uint32_t handle = 0;
  service.RequestAsyncRead(&vendor, CountAnswer, 0x4354524C, &handle);
  const Report report = KeyMapChunk();
  for (auto _ : state) {
    std::unique_lock<std::mutex> hold(answerLock);
    const int before = answers;
    hold.unlock();
    service.RequestWriteOne(&vendor, report.data(), 64);
    hold.lock();
    answered.wait(hold, [&] { return answers != before; });
  }
}
BENCHMARK(ServiceRoundTrip)->UseRealTime();

// Rewrites the same temporary file each iteration, and removes it once the run ends.
void SaveState(benchmark::State& state) {
  tavrel::sim::KeyboardSimulator keyboard;
  const auto path = (std::filesystem::temp_directory_path() / "tavrel-bench-state.bin").string();
  for (auto _ : state) benchmark::DoNotOptimize(keyboard.SaveState(path));
  std::filesystem::remove(path);
}
BENCHMARK(SaveState)->UseRealTime();

}  // namespace

BENCHMARK_MAIN();
