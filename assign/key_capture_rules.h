// Which keys the assignment dialog's key page takes while it listens, and when:
// the rules apart from the keyboard hooks that feed them.
#pragma once
#include <cstdint>

#include "model/key_codes.h"

namespace tavrel::assign {

// The system's numbers of the keys its shell acts on (the two Windows keys
// and the application key); the page takes them before the shell does.
constexpr uint32_t kVirtualLeftWin = 0x5B, kVirtualRightWin = 0x5C, kVirtualApps = 0x5D;

struct CaptureDecision {
  bool swallow = false;  // the key does nothing else
  bool capture = false;  // the page takes it as the key's new assignment
};

// A key typed into the dialog. Keys that can be assigned are swallowed; one is
// taken on its first press while the keyboard box is checked (Print Screen,
// which reports only its release, when released). Multimedia keys pass.
CaptureDecision DecideTypedKey(KeyCode code, bool press, bool wasDown, bool keyboardChecked);
// A key the shell would act on: the Windows and application keys are
// swallowed and taken when pressed, whatever box is checked; others pass.
CaptureDecision DecideSystemKey(uint32_t virtualKey, bool press, KeyCode* code);

}  // namespace tavrel::assign
