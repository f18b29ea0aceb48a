#include "autoprofile/win/foreground_hook.h"

#include <utility>

namespace tavrel {
namespace {

// The system calls back with the hook's handle only: the one hook of the
// process is found here. Set and called on the same thread.
CForegroundHook* g_hook = nullptr;

}  // namespace

bool CForegroundHook::Set(Listener listener) {
  if (IsSet()) Remove();
  if (g_hook) return false;
  listener_ = std::move(listener);
  front_ = nullptr;
  // Out of context: the events come to this thread's message loop, in order,
  // and no code of ours is loaded into other programs.
  foreground_ = SetWinEventHook(EVENT_SYSTEM_FOREGROUND, EVENT_SYSTEM_FOREGROUND, nullptr, &CForegroundHook::OnEvent, 0,
                                0, WINEVENT_OUTOFCONTEXT);
  if (!foreground_) return false;
  focus_ = SetWinEventHook(EVENT_OBJECT_FOCUS, EVENT_OBJECT_FOCUS, nullptr, &CForegroundHook::OnEvent, 0, 0,
                           WINEVENT_OUTOFCONTEXT);
  g_hook = this;
  return true;
}

void CForegroundHook::Remove() {
  if (focus_) UnhookWinEvent(focus_);
  if (foreground_) UnhookWinEvent(foreground_);
  focus_ = foreground_ = nullptr;
  if (g_hook == this) g_hook = nullptr;
}

void CALLBACK CForegroundHook::OnEvent(HWINEVENTHOOK hook, DWORD event, HWND window, LONG, LONG, DWORD, DWORD) {
  if (!g_hook || !window || (hook != g_hook->foreground_ && hook != g_hook->focus_)) return;
  if (event == EVENT_SYSTEM_FOREGROUND) {
    g_hook->Heard(window);
  } else if (event == EVENT_OBJECT_FOCUS) {
    // The window in front holds the focus; a focus event without one in
    // front names its own top-level window.
    HWND front = GetForegroundWindow();
    g_hook->Heard(front ? front : GetAncestor(window, GA_ROOT));
  }
}

void CForegroundHook::Heard(HWND topLevel) {
  if (!topLevel || topLevel == front_) return;
  front_ = topLevel;
  listener_(topLevel);
}

}  // namespace tavrel
