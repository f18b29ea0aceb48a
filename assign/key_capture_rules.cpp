/*
 * Turns key events seen by the key page into swallow and capture decisions. Typed keys are judged
 * by code, press state and the keyboard box; the shell's Windows and application keys are judged
 * by virtual key.
 */
#include "assign/key_capture_rules.h"

#include "assign/assignment_rules.h"

namespace tavrel::assign {
namespace {

constexpr KeyCode kPrintScreen = 0x137, kApplication = 0x15D;

KeyCode CodeOfSystemKey(uint32_t virtualKey) {
  switch (virtualKey) {
    case kVirtualLeftWin: return kKeyLeftWin;
    case kVirtualRightWin: return kKeyRightWin;
    case kVirtualApps: return kApplication;
    default: return 0;
  }
}

}  // namespace

CaptureDecision DecideTypedKey(KeyCode code, bool press, bool wasDown, bool keyboardChecked) {
  if (!CapturesKeyCode(code)) return {};
  // An auto-repeat (wasDown) is swallowed but not captured. Print Screen is captured on any event
  // while the keyboard box is checked.
  return {true, keyboardChecked && ((press && !wasDown) || code == kPrintScreen)};
}

CaptureDecision DecideSystemKey(uint32_t virtualKey, bool press, KeyCode* code) {
  *code = CodeOfSystemKey(virtualKey);
  // Any other virtual key gets the default decision and passes on to the shell.
  if (*code == 0) return {};
  return {true, press};
}

}  // namespace tavrel::assign
