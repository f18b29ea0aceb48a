/*
 * Turns key events into macro actions. Start resets the gap clock, and OnKeyMessage and
 * OnSystemKey pick which events to record and swallow. Record measures the gap since the last
 * recorded event and inserts a press before keys that report one transition. Add then converts the
 * gap through RecordedWait and hands the action to the sink.
 */
#include "macro/macro_recorder.h"

#include "model/key_codes.h"

namespace tavrel::macro {
namespace {

constexpr uint32_t kVkLeftWindows = 0x5B;
constexpr uint32_t kVkRightWindows = 0x5C;
constexpr uint32_t kSpecialKeyPressWaitMs = 2;

// Keys that report a single transition (Print Screen only its release): a
// press is recorded before it, so the keyboard plays a whole keystroke.
bool ReportsOneTransition(KeyCode code) { return code == 0x054 || code == 0x071 || code == 0x072 || code == 0x137; }

}  // namespace

uint32_t RecordedWait(int recordDelay, uint32_t measuredMs) {
  if (recordDelay == 0) return 50;
  return recordDelay == 1 ? measuredMs : 0;
}

void MacroRecorder::Start(int recordDelay) {
  recording_ = true;
  recordDelay_ = recordDelay;
  lastEventMs_ = clock_();
  lastWindowsKey_ = 0;
}

void MacroRecorder::Stop() { recording_ = false; }

bool MacroRecorder::OnKeyMessage(KeyCode code, bool press, bool wasDown) {
  if (!recording_ || code == 0 || IsMultimediaCode(code)) return false;
  if (press && wasDown) return true;  // auto-repeat: one press per hold
  Record(code, press);
  return true;
}

bool MacroRecorder::OnSystemKey(uint32_t virtualKey, bool press) {
  if (!recording_) return false;
  if (virtualKey != kVkLeftWindows && virtualKey != kVkRightWindows) {
    // A release of any other key clears the remembered Windows key, so a new press of that key is
    // recorded again.
    if (!press) lastWindowsKey_ = 0;
    return false;
  }
  // A repeated press of the held Windows key is swallowed but not recorded.
  if (press && virtualKey == lastWindowsKey_) return true;
  lastWindowsKey_ = press ? virtualKey : 0;
  Record(virtualKey == kVkLeftWindows ? kKeyLeftWin : kKeyRightWin, press);
  return true;
}

void MacroRecorder::Record(KeyCode code, bool press) {
  const uint32_t now = clock_();
  // The inserted press carries a measured 2 ms, so it waits 2 ms with option 1 and 50 ms with
  // option 0.
  if (ReportsOneTransition(code)) Add(code, false, kSpecialKeyPressWaitMs);
  // Unsigned subtraction keeps the gap right across a clock wrap: from 0xFFFFFFF0 to 0x10 it is 32
  // ms.
  Add(code, !press, now - lastEventMs_);
  lastEventMs_ = now;
}

void MacroRecorder::Add(KeyCode code, bool release, uint32_t measuredMs) {
  MacroAction action{};
  action.delayMs = RecordedWait(recordDelay_, measuredMs);
  action.keyCode = code;
  action.release = release ? 1 : 0;
  sink_(action);
}

}  // namespace tavrel::macro
