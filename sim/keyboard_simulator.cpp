/*
 * Simulates the keyboard's vendor report protocol over a KeyboardMemory. Receive waits out the set
 * latency, logs the report and lets Execute and Carry check checksum, command and range before
 * reading or writing memory. It then applies queued faults (altered command echo, dropped answer,
 * unplug) and decides whether memory should be saved now. One mutex guards memory, faults, log and
 * session flags; the other public methods give direct access to memory, faults and the wire log
 * under that lock. Changes made between Begin and End stay unsaved until a report arrives outside
 * the session or power goes down.
 */
#include "sim/keyboard_simulator.h"

#include <algorithm>
#include <thread>

#include "model/little_endian.h"
#include "sim/keyboard_state_file.h"

namespace tavrel::sim {
namespace {

constexpr uint8_t kReportId = 4;
// Report layout: id at byte 0, checksum at 1-2, command 3, length 4, offset 5-6, status 7, data
// from 8.
constexpr size_t kDataStart = 8;
constexpr size_t kMaxData = kReportBytes - kDataStart;
constexpr uint8_t kFirstKeyboardOwnedSetting = kSettingsModeList;
constexpr uint8_t kBegin = 1;

enum class Access { kNone, kRead, kWrite };
struct CommandUse {
  uint8_t command;
  Access access;
  Area area;
};
constexpr CommandUse kCommands[] = {
    {1, Access::kNone, Area::kSettings},        // Begin
    {2, Access::kNone, Area::kSettings},        // End
    {3, Access::kRead, Area::kSettings},        // ReadSettings
    {4, Access::kWrite, Area::kSettings},       // WriteSettings
    {5, Access::kRead, Area::kLighting},        // ReadLighting
    {6, Access::kWrite, Area::kLighting},       // WriteLighting
    {7, Access::kRead, Area::kKeyTables},       // ReadKeyMap
    {8, Access::kWrite, Area::kKeyTables},      // WriteKeyMap
    {9, Access::kRead, Area::kMacros},          // ReadMacroArea
    {10, Access::kWrite, Area::kMacros},        // WriteMacroArea
    {15, Access::kRead, Area::kDefaultKeyMap},  // ReadDefaultKeyMap
    {16, Access::kRead, Area::kUserSets},       // ReadUserSets
    {17, Access::kWrite, Area::kUserSets},      // WriteUserSets
};

// Linear search; a command not in the table gives null and is refused.
const CommandUse* FindCommand(uint8_t command) {
  for (const auto& use : kCommands)
    if (use.command == command) return &use;
  return nullptr;
}

// Must run after every other byte is final; changing the answer later needs sealing again.
void SealReport(Report* report) { WriteU16(&(*report)[1], ReportChecksum(*report)); }

// Settings bytes the keyboard decides itself; a write leaves them alone.
bool KeyboardOwnsSetting(size_t index) {
  return index == kSettingsMacroCapacity || index >= kFirstKeyboardOwnedSetting;
}

// A USB endpoint keeps its frame time exactly, while the system's sleep
// overshoots by a tenth of a millisecond or more: sleep most of the time and
// yield through the last stretch.
void WaitLikeAnEndpoint(std::chrono::milliseconds time) {
  using namespace std::chrono;
  const auto deadline = steady_clock::now() + time;
  constexpr auto kSpinStretch = microseconds(300);
  // E.g. 5 ms: sleeps 4.7 ms, then yields until the deadline; times of 300 µs or less only yield.
  if (time > kSpinStretch) std::this_thread::sleep_for(time - kSpinStretch);
  while (steady_clock::now() < deadline) std::this_thread::yield();
}

}  // namespace

// Sums bytes 3 onward, skipping the id and the checksum field, truncated to 16 bits: a sum of
// 70000 gives 4464.
uint16_t ReportChecksum(const Report& report) {
  uint32_t sum = 0;
  for (size_t i = 3; i < kReportBytes; ++i) sum += report[i];
  return static_cast<uint16_t>(sum);
}

// Only the status changes; the answer is resealed so its checksum stays valid.
Report RefusedAnswer(Report answer) {
  answer[7] = kStatusRefused;
  SealReport(&answer);
  return answer;
}

KeyboardSimulator::KeyboardSimulator(const KeyMap& factoryKeyMap)
    : memory_(FactoryNewKeyboard(factoryKeyMap)), sleep_(WaitLikeAnEndpoint) {}

// Everything returns to factory state except the sleep function.
void KeyboardSimulator::ResetToFactory(const KeyMap& factoryKeyMap) {
  std::lock_guard<std::mutex> hold(lock_);
  memory_ = FactoryNewKeyboard(factoryKeyMap);
  faults_ = Faults{};
  writeSession_ = false;
  unsaved_ = false;
  latency_ = std::chrono::milliseconds(0);
  log_.Clear();
  bankReport_.clear();
  bankReports_ = 0;
}

KeyboardSimulator::Outcome KeyboardSimulator::Receive(const Report& report) {
  std::chrono::milliseconds latency;
  Sleep sleep;
  {
    std::lock_guard<std::mutex> hold(lock_);
    // Copied under the lock, then slept without it, so other threads are not blocked during the
    // wait.
    latency = latency_;
    sleep = sleep_;
  }
  if (latency.count() > 0) sleep(latency);

  std::lock_guard<std::mutex> hold(lock_);
  log_.Add(Direction::kToKeyboard, "vendor", report.data(), report.size());
  Outcome outcome;
  Report answer = Execute(report, &outcome.memoryChanged);
  unsaved_ = unsaved_ || outcome.memoryChanged;
  // E.g. Begin, two writes, End: the writes set unsaved_ while the session is open, and the End
  // report's outcome has saveNow true, clearing unsaved_.
  outcome.saveNow = unsaved_ && !writeSession_;
  if (outcome.saveNow) unsaved_ = false;
  if (faults_.wrongCommand > 0) {
    --faults_.wrongCommand;
    // Flips the echoed command's top bit and reseals, so only the command mismatches.
    answer[3] ^= 0x80;
    SealReport(&answer);
  }
  if (faults_.drop > 0) {
    // A dropped answer leaves outcome.answer unset, though the command has still taken effect.
    --faults_.drop;
    log_.AddDropped("vendor");
  } else {
    log_.Add(Direction::kFromKeyboard, "vendor", answer.data(), answer.size());
    outcome.answer = answer;
  }
  // A count of 0 means off; the report that brings it to zero is still answered and marks the
  // outcome as leaving.
  if (faults_.unplugAfter > 0 && --faults_.unplugAfter == 0) outcome.leaves = true;
  return outcome;
}

Report KeyboardSimulator::Execute(const Report& report, bool* memoryChanged) {
  Report answer{};
  answer[0] = kReportId;
  // Echoes command, length and offset.
  std::copy(report.begin() + 3, report.begin() + 7, answer.begin() + 3);
  // A status fault replaces Carry: the command is not carried out and memory is not touched.
  if (faults_.status > 0) {
    --faults_.status;
    answer[7] = faults_.statusValue;
  } else {
    answer[7] = Carry(report, &answer, memoryChanged);
  }
  SealReport(&answer);
  return answer;
}

// Carries out one command; returns the answer's status byte.
uint8_t KeyboardSimulator::Carry(const Report& report, Report* answer, bool* memoryChanged) {
  // The checksum is checked before anything else, the report id included.
  if (ReadU16(&report[1]) != ReportChecksum(report)) return kStatusBadChecksum;
  const CommandUse* use = FindCommand(report[3]);
  const size_t length = report[4];
  const size_t offset = ReadU16(&report[5]);
  if (report[0] != kReportId || use == nullptr || length > kMaxData) return kStatusRefused;
  if (use->access == Access::kNone) {
    // Begin opens the session and End closes it; nesting is not checked.
    writeSession_ = use->command == kBegin;  // else End
    return 0;
  }

  std::vector<uint8_t>& area = memory_[use->area];
  if (use->access == Access::kRead) {
    // A read starting inside the area returns what is there and the rest stays zero: size 100,
    // offset 90, length 20 gives 10 bytes.
    if (offset >= area.size()) return kStatusRefused;
    const size_t available = std::min(length, area.size() - offset);
    std::copy_n(area.begin() + offset, available, answer->begin() + kDataStart);
    return 0;
  }

  // A write must fit entirely or it is refused.
  if (offset + length > area.size()) return kStatusRefused;
  // Reports success but changes nothing, so memoryChanged stays false.
  if (faults_.ignoreWrites > 0) {
    --faults_.ignoreWrites;
    return 0;
  }
  const uint8_t* data = report.data() + kDataStart;
  if (use->area == Area::kSettings) {
    const size_t profileByte = kSettingsActiveProfile;
    // A write covering the active-profile byte with a value above 2 is refused as a whole.
    if (offset <= profileByte && profileByte < offset + length && data[profileByte - offset] > 2) return kStatusRefused;
    // Keyboard-owned bytes are skipped silently and the write still succeeds.
    for (size_t i = 0; i < length; ++i)
      if (!KeyboardOwnsSetting(offset + i)) area[offset + i] = data[i];
  } else {
    std::copy_n(data, length, area.begin() + offset);
  }
  *memoryChanged = length > 0;
  return 0;
}

std::vector<uint8_t> KeyboardSimulator::ConsumerReport(uint16_t code) {
  std::vector<uint8_t> bytes(2);
  WriteU16(bytes.data(), code);
  std::lock_guard<std::mutex> hold(lock_);
  log_.Add(Direction::kFromKeyboard, "consumer", bytes.data(), bytes.size());
  return bytes;
}

void KeyboardSimulator::ReceiveBankReport(const uint8_t* data, size_t length) {
  std::lock_guard<std::mutex> hold(lock_);
  log_.Add(Direction::kToKeyboard, "bank", data, length);
  // Only the latest bank report is kept; the counter counts all of them.
  bankReport_.assign(data, data + length);
  ++bankReports_;
}

std::vector<uint8_t> KeyboardSimulator::LastBankReport() const {
  std::lock_guard<std::mutex> hold(lock_);
  return bankReport_;
}

int KeyboardSimulator::BankReportsReceived() const {
  std::lock_guard<std::mutex> hold(lock_);
  return bankReports_;
}

std::vector<uint8_t> KeyboardSimulator::Read(Area area, size_t offset, size_t length) const {
  std::lock_guard<std::mutex> hold(lock_);
  const auto& bytes = memory_[area];
  // Clipped like the read command; an offset at or past the end gives an empty result.
  if (offset >= bytes.size()) return {};
  const size_t available = std::min(length, bytes.size() - offset);
  return {bytes.begin() + offset, bytes.begin() + offset + available};
}

bool KeyboardSimulator::Write(Area area, size_t offset, const std::vector<uint8_t>& bytes) {
  std::lock_guard<std::mutex> hold(lock_);
  auto& target = memory_[area];
  if (offset + bytes.size() > target.size()) return false;
  std::copy(bytes.begin(), bytes.end(), target.begin() + offset);
  // Resizes the macro area to match the capacity byte: 32 units give 4,096 bytes, truncating or
  // zero-filling.
  if (area == Area::kSettings) memory_[Area::kMacros].resize(target[kSettingsMacroCapacity] * kMacroCapacityUnit, 0);
  return true;
}

size_t KeyboardSimulator::AreaSize(Area area) const {
  std::lock_guard<std::mutex> hold(lock_);
  return memory_[area].size();
}

int KeyboardSimulator::ActiveProfile() const {
  std::lock_guard<std::mutex> hold(lock_);
  return memory_[Area::kSettings][kSettingsActiveProfile];
}

// Unlike Write, sets the capacity byte directly and resizes the macro area to match.
void KeyboardSimulator::SetMacroCapacityUnits(uint8_t units) {
  std::lock_guard<std::mutex> hold(lock_);
  memory_[Area::kSettings][kSettingsMacroCapacity] = units;
  memory_[Area::kMacros].resize(units * kMacroCapacityUnit, 0);
}

void KeyboardSimulator::DropAnswers(int count) {
  std::lock_guard<std::mutex> hold(lock_);
  faults_.drop += count;
}

void KeyboardSimulator::AnswerWithWrongCommand(int count) {
  std::lock_guard<std::mutex> hold(lock_);
  faults_.wrongCommand += count;
}

void KeyboardSimulator::AnswerWithStatus(uint8_t status, int count) {
  std::lock_guard<std::mutex> hold(lock_);
  // One status value is shared: the last call's value applies to every pending status fault.
  faults_.statusValue = status;
  faults_.status += count;
}

void KeyboardSimulator::IgnoreWrites(int count) {
  std::lock_guard<std::mutex> hold(lock_);
  faults_.ignoreWrites += count;
}

void KeyboardSimulator::RefuseReports(bool refuse) {
  std::lock_guard<std::mutex> hold(lock_);
  faults_.refuse = refuse;
}

bool KeyboardSimulator::RefusesReports() const {
  std::lock_guard<std::mutex> hold(lock_);
  return faults_.refuse;
}

void KeyboardSimulator::UnplugAfterReports(int count) {
  std::lock_guard<std::mutex> hold(lock_);
  // Assigns rather than adds, unlike the other fault counters.
  faults_.unplugAfter = count;
}

void KeyboardSimulator::ClearFaults() {
  std::lock_guard<std::mutex> hold(lock_);
  faults_ = Faults{};
}

void KeyboardSimulator::SetLatency(std::chrono::milliseconds perReport) {
  std::lock_guard<std::mutex> hold(lock_);
  latency_ = perReport;
}

void KeyboardSimulator::SetSleep(Sleep sleep) {
  std::lock_guard<std::mutex> hold(lock_);
  sleep_ = std::move(sleep);
}

std::vector<std::string> KeyboardSimulator::WireLogLines() const {
  std::lock_guard<std::mutex> hold(lock_);
  return log_.Lines();
}

std::vector<std::string> KeyboardSimulator::WireLogLinesFrom(uint64_t first, uint64_t* next) const {
  std::lock_guard<std::mutex> hold(lock_);
  return log_.LinesFrom(first, next);
}

void KeyboardSimulator::ClearWireLog() {
  std::lock_guard<std::mutex> hold(lock_);
  log_.Clear();
}

bool KeyboardSimulator::ChangeByHand(Area area, size_t offset, const std::vector<uint8_t>& bytes, bool* saveNow) {
  // Write takes and releases the lock itself; the session flags are then updated under a second
  // lock.
  if (!Write(area, offset, bytes)) return false;
  std::lock_guard<std::mutex> hold(lock_);
  // Inside a session the change waits as unsaved; outside, the caller is told to save now.
  unsaved_ = unsaved_ || writeSession_;
  *saveNow = !writeSession_;
  return true;
}

bool KeyboardSimulator::TakeUnsavedChanges() {
  std::lock_guard<std::mutex> hold(lock_);
  // Read and clear in one step, so each change is reported once.
  const bool unsaved = unsaved_;
  unsaved_ = false;
  return unsaved;
}

bool KeyboardSimulator::PowerDown() {
  {
    std::lock_guard<std::mutex> hold(lock_);
    // Closing the session first lets the returned flag cover changes made inside it.
    writeSession_ = false;
  }
  return TakeUnsavedChanges();
}

bool KeyboardSimulator::SaveState(const std::string& path) const {
  KeyboardMemory copy;
  {
    std::lock_guard<std::mutex> hold(lock_);
    // Copied under the lock; the file is written without holding it.
    copy = memory_;
  }
  return SaveKeyboardState(copy, path);
}

bool KeyboardSimulator::LoadState(const std::string& path) {
  KeyboardMemory loaded;
  // On failure the current memory stays as it was.
  if (!LoadKeyboardState(path, &loaded)) return false;
  std::lock_guard<std::mutex> hold(lock_);
  memory_ = std::move(loaded);
  return true;
}

}  // namespace tavrel::sim
