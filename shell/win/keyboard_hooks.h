// The two keyboard hooks that the assignment dialog's key capture and the
// macro recorder need: one on the dialog's thread, which sees the keys typed
// into the dialog, and a system-wide low-level one, which sees the Windows
// keys before the system acts on them. One client at a time per thread.
#pragma once
#include <windows.h>

#include "model/key_codes.h"

namespace tavrel {

class KeyboardHookClient {
 public:
  virtual ~KeyboardHookClient() = default;
  // A key message of the thread: its key code (0 when it names no key),
  // whether it is a press and whether the key was down already. True swallows it.
  virtual bool OnThreadKey(KeyCode code, bool press, bool wasDown) = 0;
  // A key event of the whole system by virtual key. True swallows it.
  virtual bool OnSystemKey(DWORD virtualKey, bool press) = 0;
};

class KeyboardHooks {
 public:
  KeyboardHooks() = default;
  ~KeyboardHooks() { Remove(); }
  KeyboardHooks(const KeyboardHooks&) = delete;
  KeyboardHooks& operator=(const KeyboardHooks&) = delete;

  // Installs both hooks for the client (again, when installed); false, with
  // neither installed, when the system refuses one.
  bool Install(KeyboardHookClient& client);
  void Remove();
  bool Installed() const { return threadHook_ != nullptr; }

 private:
  static LRESULT CALLBACK ThreadHook(int code, WPARAM wParam, LPARAM lParam);
  static LRESULT CALLBACK SystemHook(int code, WPARAM wParam, LPARAM lParam);

  HHOOK threadHook_ = nullptr;
  HHOOK systemHook_ = nullptr;
  KeyboardHookClient* client_ = nullptr;
};

}  // namespace tavrel
