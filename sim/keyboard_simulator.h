// A keyboard that lives in memory: it answers the 64-byte command reports of the
// vendor collection from its own memory, produces its consumer reports, receives
// the bank report, and can be told to misbehave so that tests see every failure.
//
// Answers have the layout of the command (bytes 3 to 6 echoed, data at 8). A
// command the keyboard cannot carry out changes nothing and is answered with an
// error status:
//   0xFE  the checksum does not match (the report was garbled on the way);
//   0xFF  anything else: unknown command, report id other than 4, more than 56
//         data bytes, a write that does not lie wholly inside its area, a read
//         that starts outside its area, or a settings write naming a profile
//         above 2.
// A read may run past the end of its area (the lighting read at offset 84 asks
// for 56 bytes); the answer holds zeros there.
// WriteSettings stores every byte except the macro capacity (byte 11) and the
// mode list (bytes 16 to 47), which are the keyboard's own; byte 10 switches the
// active profile.
//
// All members may be called from any thread.
#pragma once
#include <array>
#include <chrono>
#include <cstdint>
#include <functional>
#include <mutex>
#include <optional>
#include <string>
#include <vector>

#include "model/keyboard_mirror.h"
#include "sim/factory_key_map.h"
#include "sim/keyboard_memory.h"
#include "sim/wire_log.h"

namespace tavrel::sim {

constexpr size_t kReportBytes = 64;
using Report = std::array<uint8_t, kReportBytes>;

enum : uint8_t { kStatusBadChecksum = 0xFE, kStatusRefused = 0xFF };

// Bytes 1-2 of a report: the sum of bytes 3 to 63, truncated to 16 bits.
uint16_t ReportChecksum(const Report& report);
// The answer with status 0xFF (the command was not carried out), sealed.
Report RefusedAnswer(Report answer);

class KeyboardSimulator {
 public:
  using Sleep = std::function<void(std::chrono::milliseconds)>;

  explicit KeyboardSimulator(const KeyMap& factoryKeyMap = FactoryKeyMap());

  // Becomes factory-new with this factory map: memory, no faults, no latency,
  // empty wire log, no bank report received.
  void ResetToFactory(const KeyMap& factoryKeyMap = FactoryKeyMap());

  struct Outcome {
    std::optional<Report> answer;  // none when the answer is dropped
    bool memoryChanged = false;
    // Memory changed and no Begin..End session is open: the time to persist it.
    // Writes inside a session are settled by its End, as one batch.
    bool saveNow = false;
    bool leaves = false;  // the keyboard is unplugged after this report
  };
  // One command report from the program (waits the per-report latency first).
  Outcome Receive(const Report& report);

  // The consumer report that carries an event code (767 = FF 02: bank key).
  std::vector<uint8_t> ConsumerReport(uint16_t code);
  void ReceiveBankReport(const uint8_t* data, size_t length);
  std::vector<uint8_t> LastBankReport() const;  // empty until one arrived
  int BankReportsReceived() const;

  // Memory, for tests and tools. Writes outside the area are refused (false).
  std::vector<uint8_t> Read(Area area, size_t offset, size_t length) const;
  bool Write(Area area, size_t offset, const std::vector<uint8_t>& bytes);
  // A change made on the keyboard itself, as its own keys make one: as Write,
  // with `saveNow` as a report's (false inside a write session, whose End
  // settles it).
  bool ChangeByHand(Area area, size_t offset, const std::vector<uint8_t>& bytes, bool* saveNow);
  size_t AreaSize(Area area) const;
  int ActiveProfile() const;
  // Changes settings byte 11 and resizes the macro area (new bytes are zero).
  void SetMacroCapacityUnits(uint8_t units);

  // Faults. Counts apply to the next answers; they add up when repeated.
  void DropAnswers(int count);
  void AnswerWithWrongCommand(int count);            // byte 3 of the answer is changed
  void AnswerWithStatus(uint8_t status, int count);  // the command is not carried out
  void IgnoreWrites(int count);                      // writes answered as done, the memory left as it was
  void RefuseReports(bool refuse);                   // the device service refuses to send
  bool RefusesReports() const;
  void UnplugAfterReports(int count);  // 0 = never
  void ClearFaults();
  void SetLatency(std::chrono::milliseconds perReport);
  void SetSleep(Sleep sleep);

  std::vector<std::string> WireLogLines() const;
  // What was logged from line `first` on (see WireLog::LinesFrom).
  std::vector<std::string> WireLogLinesFrom(uint64_t first, uint64_t* next) const;
  void ClearWireLog();

  // The memory survives restarts in a state file, as a real keyboard keeps it.
  bool SaveState(const std::string& path) const;
  bool LoadState(const std::string& path);  // false: file missing or not valid
  // True once for changes that no Outcome::saveNow announced yet (shutdown).
  bool TakeUnsavedChanges();
  // The keyboard lost its power: a write session it had open ends with it, so
  // later writes are settled one by one again. As TakeUnsavedChanges.
  bool PowerDown();

 private:
  struct Faults {
    int drop = 0;
    int wrongCommand = 0;
    int status = 0;
    uint8_t statusValue = 0;
    int ignoreWrites = 0;
    bool refuse = false;
    int unplugAfter = 0;
  };
  Report Execute(const Report& report, bool* memoryChanged);
  uint8_t Carry(const Report& report, Report* answer, bool* memoryChanged);

  mutable std::mutex lock_;
  KeyboardMemory memory_;
  Faults faults_;
  std::chrono::milliseconds latency_{0};
  Sleep sleep_;
  WireLog log_;
  bool writeSession_ = false;  // between Begin and End
  bool unsaved_ = false;
  std::vector<uint8_t> bankReport_;
  int bankReports_ = 0;
};

}  // namespace tavrel::sim
