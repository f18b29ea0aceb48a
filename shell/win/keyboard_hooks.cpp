/*
 * Installs a keyboard hook on the calling thread and a low-level system-wide hook, and passes each
 * key event to the client registered for that thread; when the client returns true, the key is
 * swallowed. Install removes any earlier hooks first, and if either hook fails it removes both and
 * returns false.
 */
#include "shell/win/keyboard_hooks.h"

namespace tavrel {
namespace {

// The hooks carry no context; both run on the thread that installed them.
thread_local KeyboardHookClient* t_client = nullptr;

}  // namespace

bool KeyboardHooks::Install(KeyboardHookClient& client) {
  Remove();
  client_ = &client;
  t_client = &client;
  threadHook_ = SetWindowsHookExW(WH_KEYBOARD, ThreadHook, nullptr, GetCurrentThreadId());
  systemHook_ = SetWindowsHookExW(WH_KEYBOARD_LL, SystemHook, GetModuleHandleW(nullptr), 0);
  if (!threadHook_ || !systemHook_) {
    Remove();
    return false;
  }
  return true;
}

void KeyboardHooks::Remove() {
  if (threadHook_) UnhookWindowsHookEx(threadHook_);
  if (systemHook_) UnhookWindowsHookEx(systemHook_);
  threadHook_ = systemHook_ = nullptr;
  // t_client is cleared only while it still points to this object's client.
  if (client_ && t_client == client_) t_client = nullptr;
  client_ = nullptr;
}

LRESULT CALLBACK KeyboardHooks::ThreadHook(int code, WPARAM wParam, LPARAM lParam) {
  if (code == HC_ACTION && t_client) {
    const KeyCode key = CodeOfKeyMessage(static_cast<uint32_t>(wParam), static_cast<uint32_t>(lParam));
    // Bit 31 of lParam is the transition state, 0 for a press; bit 30 is the key's previous state,
    // which is set during auto-repeat.
    const bool press = (lParam & (1u << 31)) == 0;
    const bool wasDown = (lParam & (1 << 30)) != 0;
    if (t_client->OnThreadKey(key, press, wasDown)) return 1;
  }
  return CallNextHookEx(nullptr, code, wParam, lParam);
}

LRESULT CALLBACK KeyboardHooks::SystemHook(int code, WPARAM wParam, LPARAM lParam) {
  if (code == HC_ACTION && t_client) {
    const auto* event = reinterpret_cast<const KBDLLHOOKSTRUCT*>(lParam);
    const bool press = wParam == WM_KEYDOWN || wParam == WM_SYSKEYDOWN;
    // Returning 1 stops the key here; otherwise the event goes on to the next hook.
    if (t_client->OnSystemKey(event->vkCode, press)) return 1;
  }
  return CallNextHookEx(nullptr, code, wParam, lParam);
}

}  // namespace tavrel
