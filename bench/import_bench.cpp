// A full import (three key tables and a macro area filling the keyboard's
// capacity) against the simulated keyboard at 1 ms per report, compared with
// the floor of its writes: reports x 1 ms plus the 10 ms pause before End.
// Four variants (the keyboard's state kept in its file or only in memory, the
// upload read back or not) take turns, each round starting with the next one,
// so that no variant always runs first on a cold machine; medians are printed.
// Goal: the import without read-back within 1.05 x the floor.
#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <vector>

#include "cli/console_ui.h"
#include "cli/simulated_keyboard.h"
#include "corvex/simulated_service.h"
#include "macro/macro_area.h"
#include "profile/profile_file.h"
#include "profile/profile_store.h"
#include "sim/keyboard_simulator.h"

using namespace tavrel;

namespace {

constexpr int kReportData = 56;
constexpr int kLatencyMs = 1;
constexpr int kEndPauseMs = 10;
constexpr int kRounds = 7;

// Twenty named macros whose area, names included, is exactly `capacity` bytes.
std::vector<MacroRecord> MacrosFilling(uint32_t capacity) {
  std::vector<MacroRecord> macros(20);
  for (size_t i = 0; i < macros.size(); ++i) {
    std::memset(&macros[i], 0, sizeof(MacroRecord));
    const std::u16string name = u"macro " + std::u16string(1, char16_t(u'a' + i)) + u"xxx";
    std::copy(name.begin(), name.end(), macros[i].name);
    macros[i].id = uint16_t(i + 1);
    macros[i].cycles = 1;
  }
  uint32_t size = ComputeMacroAreaSizes(macros).withNames;
  for (size_t i = 0; size + 4 <= capacity; i = (i + 1) % macros.size(), size += 4) {
    MacroRecord& m = macros[i];
    m.actions[m.actionCount] = {10, uint16_t(0x01E + m.actionCount % 20), uint16_t(m.actionCount % 2)};
    ++m.actionCount;
  }
  return macros;
}

int Chunks(int bytes) { return (bytes + kReportData - 1) / kReportData; }

struct Variant {
  bool stateFile;
  bool verify;
  std::vector<double> ms;
};

double Median(std::vector<double> values) {
  std::sort(values.begin(), values.end());
  return values[values.size() / 2];
}

}  // namespace

int main() {
  const std::filesystem::path folder = std::filesystem::temp_directory_path() / "tavrel_import_bench";
  std::filesystem::remove_all(folder);
  std::filesystem::create_directories(folder);
  cli::KeyboardOptions options;
  options.statePath = (folder / "keyboard.bin").u8string();
  std::string error;
  auto keyboard = cli::SimulatedKeyboard::Open(options, error);
  if (!keyboard) {
    std::fprintf(stderr, "%s\n", error.c_str());
    return 1;
  }
  const uint32_t capacity = keyboard->State().mirror.macroCapacity;

  ProfileRecord record;
  BuildDefaultRecord(record);
  record.macros = MacrosFilling(capacity);
  const std::string file = (folder / "full.tvp").u8string();
  WriteProfileFile(record, file);
  const int area = int(ComputeMacroAreaSizes(record.macros).withNames);

  cli::ConsoleTexts texts;
  cli::ConsoleUi ui;
  ProfileStore store(keyboard->State(), keyboard->Commands(), texts, ui, std::string());
  sim::SimulatedService& service = sim::TheSimulatedService();
  service.Keyboard().SetLatency(std::chrono::milliseconds(kLatencyMs));
  const int writes = 2 + Chunks(area) + 3 * Chunks(512);
  const int reads = Chunks(area) + 3 * Chunks(512);
  const double floorMs = writes * kLatencyMs + kEndPauseMs;
  const double verifiedFloorMs = floorMs + reads * kLatencyMs;
  std::printf("import: macro area %d of %u bytes, %d reports written, %d read back; floor %.1f ms, with the "
              "read-back %.1f ms\n", area, capacity, writes, reads, floorMs, verifiedFloorMs);

  std::vector<Variant> variants = {{true, false, {}}, {false, false, {}}, {true, true, {}}, {false, true, {}}};
  int result = 1;
  for (int round = 0; round < kRounds; ++round) {
    for (size_t turn = 0; turn < variants.size(); ++turn) {
      Variant& v = variants[(round + turn) % variants.size()];
      service.UseStateFile(v.stateFile ? options.statePath : std::string());
      keyboard->State().verifyUploads = v.verify;
      const auto start = std::chrono::steady_clock::now();
      result = std::min(result, static_cast<int>(store.Import(file)));
      v.ms.push_back(std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start).count());
    }
  }
  for (const Variant& v : variants) {
    const double ms = Median(v.ms);
    std::printf("import %-19s %-16s %6.1f ms, ratio to the floor %.2f", v.stateFile ? "with state file," : "in memory only,",
                v.verify ? "read back:" : "not read back:", ms, ms / floorMs);
    if (v.verify) std::printf(" (to the floor with the read-back %.2f)", ms / verifiedFloorMs);
    std::printf("\n");
  }
  keyboard.reset();
  std::filesystem::remove_all(folder);
  return result == 1 ? 0 : 1;
}
