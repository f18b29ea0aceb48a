// Key capture of the assignment dialog's key page: a keyboard hook on the
// dialog's thread and a system-wide low-level hook for the Windows and
// application keys, which the system would otherwise act on. One capture at a
// time; every way the dialog closes removes both hooks.
#pragma once
#include <windows.h>

#include <functional>

#include "model/key_codes.h"

namespace tavrel {

class KeyCapture {
 public:
  // Told of each captured key code; `keyboardChecked` says whether ordinary
  // keys are taken (the Windows and application keys always are).
  using Captured = std::function<void(KeyCode code)>;

  KeyCapture() = default;
  ~KeyCapture() { Stop(); }
  KeyCapture(const KeyCapture&) = delete;
  KeyCapture& operator=(const KeyCapture&) = delete;

  // Installs both hooks (again, when running); false when either is refused.
  bool Start(Captured captured, std::function<bool()> keyboardChecked);
  void Stop();
  bool Running() const { return threadHook_ != nullptr || systemHook_ != nullptr; }

 private:
  static LRESULT CALLBACK ThreadHook(int code, WPARAM wParam, LPARAM lParam);
  static LRESULT CALLBACK SystemHook(int code, WPARAM wParam, LPARAM lParam);

  HHOOK threadHook_ = nullptr;
  HHOOK systemHook_ = nullptr;
  Captured captured_;
  std::function<bool()> keyboardChecked_;
};

}  // namespace tavrel
