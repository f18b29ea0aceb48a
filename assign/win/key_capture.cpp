#include "assign/win/key_capture.h"

#include "assign/assignment_rules.h"

namespace tavrel {
namespace {

// The hooks carry no context; both run on the thread that installed them,
// which holds at most one capture (the modal dialog's).
KeyCapture* g_active = nullptr;

constexpr KeyCode kPrintScreen = 0x137;

KeyCode CodeOfSystemKey(DWORD vk) {
  switch (vk) {
    case VK_LWIN: return kKeyLeftWin;
    case VK_RWIN: return kKeyRightWin;
    case VK_APPS: return 0x15D;
    default: return 0;
  }
}

}  // namespace

bool KeyCapture::Start(Captured captured, std::function<bool()> keyboardChecked) {
  Stop();
  captured_ = std::move(captured);
  keyboardChecked_ = std::move(keyboardChecked);
  g_active = this;
  threadHook_ = SetWindowsHookExW(WH_KEYBOARD, ThreadHook, nullptr, GetCurrentThreadId());
  systemHook_ = SetWindowsHookExW(WH_KEYBOARD_LL, SystemHook, GetModuleHandleW(nullptr), 0);
  if (!threadHook_ || !systemHook_) {
    Stop();
    return false;
  }
  return true;
}

void KeyCapture::Stop() {
  if (threadHook_) UnhookWindowsHookEx(threadHook_);
  if (systemHook_) UnhookWindowsHookEx(systemHook_);
  threadHook_ = systemHook_ = nullptr;
  if (g_active == this) g_active = nullptr;
}

// Every key message of the thread: capturable codes are swallowed, and taken
// on the first press (Print Screen reports only its release).
LRESULT CALLBACK KeyCapture::ThreadHook(int code, WPARAM wParam, LPARAM lParam) {
  if (code == HC_ACTION && g_active) {
    const KeyCode key = CodeOfKeyMessage(static_cast<uint32_t>(wParam), static_cast<uint32_t>(lParam));
    if (assign::CapturesKeyCode(key)) {
      const bool firstPress = (lParam & (1u << 31)) == 0 && (lParam & (1 << 30)) == 0;
      if (g_active->keyboardChecked_() && (firstPress || key == kPrintScreen)) g_active->captured_(key);
      return 1;
    }
  }
  return CallNextHookEx(nullptr, code, wParam, lParam);
}

LRESULT CALLBACK KeyCapture::SystemHook(int code, WPARAM wParam, LPARAM lParam) {
  if (code == HC_ACTION && g_active) {
    const auto* event = reinterpret_cast<const KBDLLHOOKSTRUCT*>(lParam);
    if (const KeyCode key = CodeOfSystemKey(event->vkCode)) {
      if (wParam == WM_KEYDOWN || wParam == WM_SYSKEYDOWN) g_active->captured_(key);
      return 1;
    }
  }
  return CallNextHookEx(nullptr, code, wParam, lParam);
}

}  // namespace tavrel
