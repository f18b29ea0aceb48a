// A full import (three key tables and a macro area filling the keyboard's
// capacity) against the simulated keyboard at 1 ms per report, compared with
// its floor: reports x 1 ms plus the 10 ms pause before End.
#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstring>
#include <filesystem>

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
  const uint32_t area = ComputeMacroAreaSizes(record.macros).withNames;

  cli::ConsoleTexts texts;
  cli::ConsoleUi ui;
  ProfileStore store(keyboard->State(), keyboard->Commands(), texts, ui, std::string());
  sim::TheSimulatedService().Keyboard().SetLatency(std::chrono::milliseconds(kLatencyMs));
  const int reports = 2 + (int(area) + kReportData - 1) / kReportData + 3 * ((512 + kReportData - 1) / kReportData);
  const double floorMs = reports * kLatencyMs + kEndPauseMs;
  std::printf("import: macro area %u of %u bytes, %d reports, floor %.1f ms\n", area, capacity, reports, floorMs);

  // As tavrelctl runs it (the keyboard's state saved after every write), then
  // with the keyboard's memory kept only in memory.
  int result = 1;
  for (const bool stateFile : {true, false}) {
    if (!stateFile) sim::TheSimulatedService().UseStateFile(std::string());
    const auto start = std::chrono::steady_clock::now();
    result = std::min(result, static_cast<int>(store.Import(file)));
    const double ms = std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start).count();
    std::printf("import %-22s %.1f ms, ratio %.2f\n", stateFile ? "with state file:" : "without state file:", ms,
                ms / floorMs);
  }
  keyboard.reset();
  std::filesystem::remove_all(folder);
  return result == 1 ? 0 : 1;
}
