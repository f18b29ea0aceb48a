// A full import (three key tables and a macro area filling the keyboard's
// capacity) against the simulated keyboard at 1 ms per report, compared with
// its floor measured in the same run: the same reports written (and, for a
// verified import, the same ranges read back) through the device service, each
// answer awaited, with the same 10 ms pause before End and nothing else done.
// The import and its floors take turns, each round starting with the next one,
// so that none always runs first on a cold machine; medians are printed, and
// the reports the import sent are counted against the floor's.
// Goal: the verified import (the default) within 1.1 x its floor.
#include <algorithm>
#include <atomic>
#include <chrono>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <memory>
#include <optional>
#include <thread>
#include <vector>

#include "cli/console_ui.h"
#include "cli/simulated_keyboard.h"
#include "corvex/simulated_service.h"
#include "device/clock.h"
#include "device/collections.h"
#include "device/command_report.h"
#include "device/request_id.h"
#include "macro/macro_area.h"
#include "profile/profile_file.h"
#include "profile/profile_store.h"
#include "sim/keyboard_simulator.h"

using namespace tavrel;

namespace {

constexpr int kReportData = 56;
constexpr int kLatencyMs = 1;
constexpr int kEndPauseMs = 10;
constexpr int kRounds = 9;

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

// The floor's side of the device service: one read request whose callback
// hands each answer over, and a report sent and its answer awaited.
class FloorExchange {
 public:
  explicit FloorExchange(const service::ServiceApi& api) : api_(api) {
    current_ = this;
    api_.Init(0);  // the service's thread runs before the first report, as it does for the link
    const uint32_t id = device::RequestId().Add(device::kVendorCollection).AddCallback(&Answered).AddU32(kTag).Value();
    api_.RequestAsyncRead(&device::kVendorCollection, &Answered, kTag, id, &handle_);
  }
  ~FloorExchange() {
    api_.DeleteRequestFromUnitId(handle_);
    current_ = nullptr;
  }

  bool Send(const device::Report& report) {
    const uint32_t id = device::RequestId()
                            .Add(device::kVendorCollection)
                            .AddU32(0)
                            .AddU32(0)
                            .Add(report.data(), report.size())
                            .Value();
    if (api_.RequestWriteOne(&device::kVendorCollection, nullptr, 0, report.data(), uint32_t(report.size()), id,
                             nullptr) <= 0) {
      return false;
    }
    return answer_.WaitFor(1000) && status_ == 0;
  }

 private:
  static constexpr uint32_t kTag = 0x464C;
  static int Answered(service::Event* event) {
    FloorExchange* floor = current_;
    const service::RequestDescriptor* request = event->request;
    if (floor == nullptr || event->kind != service::kEventInput || request->tag != kTag || request->value <= 7)
      return 0;
    floor->status_ = request->data[7];
    floor->answer_.Signal();
    return 0;
  }

  static inline FloorExchange* current_ = nullptr;
  const service::ServiceApi& api_;
  uint32_t handle_ = 0;
  device::AutoResetEvent answer_;
  std::atomic<int> status_{-1};
};

// Reports covering `bytes` bytes from `base` in 56-byte pieces, with the data
// the keyboard holds there for writes.
void AddChunked(std::vector<device::Report>& reports, uint8_t command, const std::vector<uint8_t>* data, int bytes,
                int base) {
  for (int at = 0; at < bytes; at += kReportData) {
    const int length = std::min(kReportData, bytes - at);
    reports.push_back(device::BuildCommandReport(command, uint8_t(length), uint16_t(base + at),
                                                 data ? data->data() + base + at : nullptr, data ? size_t(length) : 0));
  }
}

struct FloorReports {
  std::vector<device::Report> writes;  // Begin, the macro area, the key tables; End follows the pause
  std::vector<device::Report> reads;   // the same ranges, read back
};

// What an import of an `area`-byte macro area and three key tables has to send,
// with the bytes the keyboard now holds.
FloorReports FloorReportsFor(sim::KeyboardSimulator& keyboard, int area) {
  FloorReports floor;
  const std::vector<uint8_t> macros = keyboard.Read(sim::Area::kMacros, 0, size_t(area));
  const std::vector<uint8_t> tables = keyboard.Read(sim::Area::kKeyTables, 0, sim::kKeyTablesBytes);
  floor.writes.push_back(device::BuildCommandReport(device::kCmdBegin, 0, 0));
  AddChunked(floor.writes, device::kCmdWriteMacroArea, &macros, area, 0);
  for (int page = 0; page < kProfileCount; ++page) {
    AddChunked(floor.writes, device::kCmdWriteKeyMap, &tables, int(kKeyMapBytes), page * int(kKeyMapBytes));
  }
  AddChunked(floor.reads, device::kCmdReadMacroArea, nullptr, area, 0);
  for (int page = 0; page < kProfileCount; ++page) {
    AddChunked(floor.reads, device::kCmdReadKeyMap, nullptr, int(kKeyMapBytes), page * int(kKeyMapBytes));
  }
  return floor;
}

// The floor's waits: the writes, the pause and End, then the read-back.
bool RunFloor(FloorExchange& exchange, const FloorReports& floor, bool readBack) {
  bool sent = true;
  for (const device::Report& report : floor.writes) sent = sent && exchange.Send(report);
  std::this_thread::sleep_for(std::chrono::milliseconds(kEndPauseMs));
  sent = sent && exchange.Send(device::BuildCommandReport(device::kCmdEnd, 0, 0));
  if (readBack) {
    for (const device::Report& report : floor.reads) sent = sent && exchange.Send(report);
  }
  return sent;
}

// Reports the keyboard received since its wire log was last cleared.
int ReportsReceived(const sim::KeyboardSimulator& keyboard) {
  int count = 0;
  for (const std::string& line : keyboard.WireLogLines()) count += line.rfind("-> vendor ", 0) == 0 ? 1 : 0;
  return count;
}

struct Variant {
  bool stateFile;
  bool verify;
  bool floor;
  std::vector<double> ms;
};

double Median(std::vector<double> values) {
  std::sort(values.begin(), values.end());
  return values[values.size() / 2];
}

}  // namespace

// The keyboard as tavrelctl opens it, with the device link attached and the
// store over it, at the bench's latency.
struct OpenKeyboard {
  std::unique_ptr<cli::SimulatedKeyboard> keyboard;
  std::unique_ptr<ProfileStore> store;
};

bool Open(OpenKeyboard& open, const cli::KeyboardOptions& options, const TextSource& texts, StoreUi& ui) {
  std::string error;
  open.keyboard = cli::SimulatedKeyboard::Open(options, error);
  if (!open.keyboard) {
    std::fprintf(stderr, "%s\n", error.c_str());
    return false;
  }
  open.store =
      std::make_unique<ProfileStore>(open.keyboard->State(), open.keyboard->Commands(), texts, ui, std::string());
  sim::TheSimulatedService().Keyboard().SetLatency(std::chrono::milliseconds(kLatencyMs));
  return true;
}

// Closes the link: the floor runs with nothing listening but itself.
void Close(OpenKeyboard& open) {
  open.store.reset();
  open.keyboard.reset();
}

int main() {
  const std::filesystem::path folder = std::filesystem::temp_directory_path() / "tavrel_import_bench";
  std::filesystem::remove_all(folder);
  std::filesystem::create_directories(folder);
  cli::KeyboardOptions options;
  options.statePath = (folder / "keyboard.bin").u8string();
  cli::ConsoleTexts texts;
  cli::ConsoleUi ui;
  OpenKeyboard open;
  if (!Open(open, options, texts, ui)) return 1;
  const uint32_t capacity = open.keyboard->State().mirror.macroCapacity;

  ProfileRecord record;
  BuildDefaultRecord(record);
  record.macros = MacrosFilling(capacity);
  const std::string file = (folder / "full.tvp").u8string();
  WriteProfileFile(record, file);
  const int area = int(ComputeMacroAreaSizes(record.macros).withNames);

  // One verified import first: the reports it sends are counted, and the
  // floor writes the bytes it left in the keyboard.
  sim::SimulatedService& service = sim::TheSimulatedService();
  sim::KeyboardSimulator& simulated = service.Keyboard();
  open.keyboard->State().verifyUploads = true;
  simulated.ClearWireLog();
  if (open.store->Import(file) != ProfileStore::kImportDone) {
    std::fprintf(stderr, "the import failed\n");
    return 1;
  }
  const int importReports = ReportsReceived(simulated);
  const FloorReports floor = FloorReportsFor(simulated, area);
  const int floorWrites = int(floor.writes.size()) + 1;
  const int floorReports = floorWrites + int(floor.reads.size());
  std::printf(
      "import: macro area %d of %u bytes; the verified import sent %d reports, its floor %d (%d written, "
      "%d read back)\n",
      area, capacity, importReports, floorReports, floorWrites, int(floor.reads.size()));

  std::vector<Variant> variants;
  for (const bool stateFile : {true, false}) {
    for (const bool verify : {false, true}) {
      variants.push_back({stateFile, verify, false, {}});
      variants.push_back({stateFile, verify, true, {}});
    }
  }
  bool done = true;
  for (int round = 0; round < kRounds; ++round) {
    for (size_t turn = 0; turn < variants.size(); ++turn) {
      Variant& v = variants[(round + turn) % variants.size()];
      if (v.floor) {
        Close(open);
      } else if (!open.keyboard && !Open(open, options, texts, ui)) {
        return 1;
      }
      service.UseStateFile(v.stateFile ? options.statePath : std::string());
      if (open.keyboard) open.keyboard->State().verifyUploads = v.verify;
      std::optional<FloorExchange> exchange;
      if (v.floor) exchange.emplace(sim::SimulatedServiceApi());
      const auto start = std::chrono::steady_clock::now();
      done = (v.floor ? RunFloor(*exchange, floor, v.verify) : open.store->Import(file) == ProfileStore::kImportDone) &&
             done;
      v.ms.push_back(std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start).count());
    }
  }
  // Each import ran next to its floor in every round: the ratio of each pair is
  // printed too, as it shares the load the machine had at the time.
  for (size_t i = 0; i < variants.size(); i += 2) {
    const Variant& import = variants[i];
    const Variant& itsFloor = variants[i + 1];
    std::vector<double> paired;
    for (size_t r = 0; r < import.ms.size(); ++r) paired.push_back(import.ms[r] / itsFloor.ms[r]);
    const double ms = Median(import.ms), floorMs = Median(itsFloor.ms);
    std::printf("import %-17s %-14s %6.1f ms, its floor %6.1f ms: ratio %.3f (median of the rounds' ratios %.3f)\n",
                import.stateFile ? "with state file," : "in memory only,",
                import.verify ? "read back:" : "not read back:", ms, floorMs, ms / floorMs, Median(paired));
  }
  Close(open);
  std::filesystem::remove_all(folder);
  return done ? 0 : 1;
}
