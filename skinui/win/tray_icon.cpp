#include "skinui/win/tray_icon.h"

#include <shellapi.h>

namespace tavrel {
namespace {

constexpr wchar_t kListenerClass[] = L"TavrelTrayListener";

}  // namespace

UINT CTrayIcon::TaskbarCreatedMessage() {
  static const UINT message = RegisterWindowMessageW(L"TaskbarCreated");
  return message;
}

CTrayIcon::~CTrayIcon() {
  RemoveIcon();
  if (listener_) DestroyWindow(listener_);
}

bool CTrayIcon::Create(HWND owner, UINT callbackMessage, const std::wstring& tooltip, HICON icon, UINT id) {
  owner_ = owner;
  callbackMessage_ = callbackMessage;
  tooltip_ = tooltip;
  icon_ = icon;
  id_ = id;
  Window();
  TaskbarCreatedMessage();
  wanted_ = true;
  return Notify(NIM_ADD);
}

bool CTrayIcon::SetIcon(HICON icon) {
  icon_ = icon;
  return added_ && Notify(NIM_MODIFY);
}

bool CTrayIcon::SetTooltipText(const std::wstring& tooltip) {
  tooltip_ = tooltip;
  return added_ && Notify(NIM_MODIFY);
}

void CTrayIcon::RemoveIcon() {
  wanted_ = false;
  if (added_) Notify(NIM_DELETE);
  added_ = false;
}

void CTrayIcon::SetOwner(HWND owner) { owner_ = owner; }

HWND CTrayIcon::Window() {
  if (!listener_) {
    // A hidden top-level window: broadcasts reach it, unlike message-only ones.
    WNDCLASSW wc{};
    wc.lpfnWndProc = ListenerProc;
    wc.hInstance = GetModuleHandleW(nullptr);
    wc.lpszClassName = kListenerClass;
    RegisterClassW(&wc);
    listener_ = CreateWindowExW(WS_EX_TOOLWINDOW, kListenerClass, L"", WS_POPUP, 0, 0, 0, 0, nullptr, nullptr,
                                wc.hInstance, nullptr);
    if (listener_) SetWindowLongPtrW(listener_, GWLP_USERDATA, reinterpret_cast<LONG_PTR>(this));
  }
  return listener_;
}

bool CTrayIcon::Readd() {
  if (!listener_ || !wanted_) return false;
  // The shell refuses to add an icon it still shows; that one stays ours.
  const bool shown = added_;
  const bool ok = Notify(NIM_ADD);
  added_ = ok || shown;
  return added_;
}

bool CTrayIcon::Notify(DWORD action) {
  NOTIFYICONDATAW data{};
  data.cbSize = sizeof data;
  data.hWnd = listener_;
  data.uID = id_;
  data.uFlags = NIF_MESSAGE | NIF_ICON | NIF_TIP;
  data.uCallbackMessage = callbackMessage_;
  data.hIcon = icon_;
  lstrcpynW(data.szTip, tooltip_.c_str(), ARRAYSIZE(data.szTip));
  const bool ok = Shell_NotifyIconW(action, &data) != FALSE;
  if (action == NIM_ADD) added_ = ok;
  if (action == NIM_DELETE) added_ = false;
  return ok;
}

LRESULT CALLBACK CTrayIcon::ListenerProc(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam) {
  auto* self = reinterpret_cast<CTrayIcon*>(GetWindowLongPtrW(hwnd, GWLP_USERDATA));
  if (self && message == TaskbarCreatedMessage()) {
    self->Readd();
    return 0;
  }
  // The icon's mouse messages go to its owner; none is lost for want of one
  // that matters: before the owner exists the program has no menu to show.
  if (self && message == self->callbackMessage_ && self->callbackMessage_ != 0) {
    return self->owner_ ? SendMessageW(self->owner_, message, wParam, lParam) : 0;
  }
  return DefWindowProcW(hwnd, message, wParam, lParam);
}

}  // namespace tavrel
