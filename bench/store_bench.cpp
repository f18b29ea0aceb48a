// Validate and load of a profile file holding 100 macros of 2,000 actions.
#include <benchmark/benchmark.h>

#include <cstring>
#include <filesystem>

#include "profile/profile_file.h"

using namespace tavrel;

namespace {

std::string HundredMacroFile() {
  static const std::string path = [] {
    const std::string file = (std::filesystem::temp_directory_path() / "tavrel_store_bench.tvp").u8string();
    ProfileRecord record;
    BuildDefaultRecord(record);
    record.macros.resize(kMaxMacros);
    for (int i = 0; i < kMaxMacros; ++i) {
      std::memset(&record.macros[i], 0, sizeof(MacroRecord));
      record.macros[i].id = uint16_t(i + 1);
      record.macros[i].cycles = 1;
      record.macros[i].actionCount = kMaxActions;
    }
    for (int slot = 0; slot < 100; ++slot) {
      EntryAt(record, 0, slot).kind = kKindText;
      record.strings[EntryIndex(0, slot)] = u"some text typed by the key";
    }
    WriteProfileFile(record, file);
    return file;
  }();
  return path;
}

void ValidateAndLoad(benchmark::State& state) {
  const std::string file = HundredMacroFile();
  for (auto _ : state) {
    ProfileRecord record;
    const int valid = CheckProfileFile(file).result;
    const int loaded = LoadProfileFile(file, record);
    if (valid != 1 || loaded != 1) state.SkipWithError("the file did not validate and load");
    benchmark::DoNotOptimize(record);
  }
  state.SetBytesProcessed(int64_t(state.iterations()) * int64_t(std::filesystem::file_size(file)));
}
BENCHMARK(ValidateAndLoad)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
