// Validate and load of a profile file holding 100 macros of 2,000 actions
// (1.69 MB), with the page faults each call costs: memory handed back to the
// system and taken again shows there first. Goal: 1 ms or less per call.
#include <benchmark/benchmark.h>
#include <sys/resource.h>

#include <cstring>
#include <filesystem>

#include "profile/profile_file.h"

using namespace tavrel;

namespace {

// Written once in main, before any benchmark runs, and removed after the last one.
const std::filesystem::path kFile = std::filesystem::temp_directory_path() / "tavrel_store_bench.tvp";

bool WriteHundredMacroFile() {
  ProfileRecord record;
  BuildDefaultRecord(record);
  // kMaxMacros macros, each zeroed and then given kMaxActions actions, which are left all zero, to
  // make the largest macro area the file holds.
  record.macros.resize(kMaxMacros);
  for (int i = 0; i < kMaxMacros; ++i) {
    std::memset(&record.macros[i], 0, sizeof(MacroRecord));
    record.macros[i].id = uint16_t(i + 1);
    record.macros[i].cycles = 1;
    record.macros[i].actionCount = kMaxActions;
  }
  // Text on 100 slots of profile 0 adds strings to the file.
  for (int slot = 0; slot < 100; ++slot) {
    EntryAt(record, 0, slot).kind = kKindText;
    record.strings[EntryIndex(0, slot)] = u"some text typed by the key";
  }
  return WriteProfileFile(record, kFile.u8string());
}

// Minor faults count pages mapped without a disk read, where memory handed back to the system and
// taken again shows.
long MinorFaults() {
  rusage usage{};
  getrusage(RUSAGE_SELF, &usage);
  return usage.ru_minflt;
}

// Each iteration checks and then loads into a fresh record; any result other than 1 marks the run
// as failed. Faults are averaged per iteration, and throughput is the file's size per call.
void ValidateAndLoad(benchmark::State& state) {
  const std::string file = kFile.u8string();
  const long faultsBefore = MinorFaults();
  for (auto _ : state) {
    ProfileRecord record;
    const int valid = CheckProfileFile(file).result;
    const int loaded = LoadProfileFile(file, record).result;
    if (valid != 1 || loaded != 1) state.SkipWithError("the file did not validate and load");
    benchmark::DoNotOptimize(record);
  }
  state.counters["page_faults"] =
      benchmark::Counter(double(MinorFaults() - faultsBefore), benchmark::Counter::kAvgIterations);
  state.SetBytesProcessed(int64_t(state.iterations()) * int64_t(std::filesystem::file_size(kFile)));
}
BENCHMARK(ValidateAndLoad)->Unit(benchmark::kMillisecond);

}  // namespace

// The file is written after the flags are parsed; a failed write returns 1. Removal takes an error
// code, so a missing file does not throw.
int main(int argc, char** argv) {
  benchmark::Initialize(&argc, argv);
  if (!WriteHundredMacroFile()) return 1;
  benchmark::RunSpecifiedBenchmarks();
  benchmark::Shutdown();
  std::error_code ignored;
  std::filesystem::remove(kFile, ignored);
  return 0;
}
