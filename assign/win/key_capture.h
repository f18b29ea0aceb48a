// Key capture of the assignment dialog's key page, through the keyboard
// hooks: keys typed into the dialog, and the Windows and application keys,
// which the system would otherwise act on. Every way the dialog closes stops it.
#pragma once
#include <windows.h>

#include <functional>

#include "model/key_codes.h"
#include "shell/win/keyboard_hooks.h"

namespace tavrel {

class KeyCapture : private KeyboardHookClient {
 public:
  // Told of each captured key code; `keyboardChecked` says whether ordinary
  // keys are taken (the Windows and application keys always are).
  using Captured = std::function<void(KeyCode code)>;

  // Installs both hooks (again, when running); false when either is refused.
  bool Start(Captured captured, std::function<bool()> keyboardChecked);
  void Stop() { hooks_.Remove(); }
  bool Running() const { return hooks_.Installed(); }

 private:
  bool OnThreadKey(KeyCode code, bool press, bool wasDown) override;
  bool OnSystemKey(DWORD virtualKey, bool press) override;

  KeyboardHooks hooks_;
  Captured captured_;
  std::function<bool()> keyboardChecked_;
};

}  // namespace tavrel
