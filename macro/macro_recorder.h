// Recording a macro from the keyboard: which key events become actions and
// with which waits. The window side feeds it the events its hooks see and
// swallows those it is told to; the clock is a seam, so tests need no time.
#pragma once
#include <cstdint>
#include <functional>

#include "model/key_codes.h"
#include "model/profile_record.h"

namespace tavrel::macro {

// The record-delay option as stored: 1 records measured waits, anything else 0.
inline int NormalisedRecordDelay(long value) { return value == 1 ? 1 : 0; }
// The wait recorded for a measured one: 50 ms with the option 0, as measured
// with 1, 0 for any other value.
uint32_t RecordedWait(int recordDelay, uint32_t measuredMs);

class MacroRecorder {
 public:
  using Clock = std::function<uint32_t()>;  // milliseconds, wrapping like the tick count
  // Each recorded action; its delayMs is the wait of the gap before it.
  using Sink = std::function<void(const MacroAction& action)>;

  MacroRecorder(Clock clock, Sink sink) : clock_(std::move(clock)), sink_(std::move(sink)) {}

  void Start(int recordDelay);
  void Stop();
  bool Recording() const { return recording_; }

  // A key message of the dialog's thread: its key code, whether it is a
  // press, and whether the key was already down. True when it is swallowed.
  bool OnKeyMessage(KeyCode code, bool press, bool wasDown);
  // A key event of the whole system by virtual key; true when swallowed (only
  // the two Windows keys are taken from there).
  bool OnSystemKey(uint32_t virtualKey, bool press);

 private:
  void Record(KeyCode code, bool press);
  void Add(KeyCode code, bool release, uint32_t measuredMs);

  Clock clock_;
  Sink sink_;
  bool recording_ = false;
  int recordDelay_ = 0;
  uint32_t lastEventMs_ = 0;
  uint32_t lastWindowsKey_ = 0;
};

}  // namespace tavrel::macro
