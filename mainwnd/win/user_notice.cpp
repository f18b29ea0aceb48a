#include "mainwnd/win/user_notice.h"

#include <utility>

namespace tavrel {
namespace {

// The box being made and the owner it takes: a box made with an owner would
// disable it, so the owner is set when the box is first activated instead.
thread_local HWND t_box = nullptr;
thread_local HWND t_owner = nullptr;

bool IsDialogClass(HWND window) {
  wchar_t name[16] = {};
  return GetClassNameW(window, name, 16) && std::wstring(name) == L"#32770";
}

LRESULT CALLBACK WatchNewBox(int code, WPARAM wParam, LPARAM lParam) {
  const HWND window = reinterpret_cast<HWND>(wParam);
  // The first dialog made after the hook is the box; later ones (made while
  // it is open) are not.
  if (code == HCBT_CREATEWND && !t_box && IsDialogClass(window)) t_box = window;
  if (code == HCBT_ACTIVATE && window == t_box && t_owner) {
    SetWindowLongPtrW(window, GWLP_HWNDPARENT, reinterpret_cast<LONG_PTR>(t_owner));
    t_owner = nullptr;
  }
  return CallNextHookEx(nullptr, code, wParam, lParam);
}

// The window the user sees: an open dialog of the main window, else the main
// window; none while the program shows only its tray icon.
HWND VisibleWindow(HWND main) {
  if (!main || !IsWindowVisible(main) || IsIconic(main)) return nullptr;
  const HWND popup = GetLastActivePopup(main);
  return popup && IsWindowVisible(popup) ? popup : main;
}

}  // namespace

void UserNotice::Show(const std::wstring& text, BoxCaption caption, Current current) {
  if (open_) {
    if (!openCurrent_ || openCurrent_()) return;
    next_ = Pending{text, caption, std::move(current)};
    hasNext_ = true;
    DropStale();
    return;
  }
  Pending notice{text, caption, std::move(current)};
  for (;;) {
    if (!notice.current || notice.current()) ShowBox(notice);
    if (!hasNext_) return;
    notice = std::move(next_);
    hasNext_ = false;
  }
}

void UserNotice::DropStale() {
  if (open_ && t_box && openCurrent_ && !openCurrent_()) PostMessageW(t_box, WM_COMMAND, IDOK, 0);
}

void UserNotice::ShowBox(const Pending& notice) {
  open_ = true;
  openCurrent_ = notice.current;
  const HWND owner = VisibleWindow(window_);
  t_box = nullptr;
  t_owner = owner;
  HHOOK hook = SetWindowsHookExW(WH_CBT, WatchNewBox, nullptr, GetCurrentThreadId());
  AppMessageBox(nullptr, notice.text, MB_OK | (owner ? 0 : MB_SETFOREGROUND), notice.caption);
  if (hook) UnhookWindowsHookEx(hook);
  t_box = t_owner = nullptr;
  openCurrent_ = nullptr;
  open_ = false;
}

}  // namespace tavrel
