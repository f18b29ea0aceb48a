// The notification-area icon. It keeps a hidden window of its own, which the
// icon belongs to: it hears the shell's TaskbarCreated broadcast and adds the
// icon again after the shell restarts, and hands the icon's mouse
// notifications to the owner window as `callbackMessage` (wParam = icon id,
// lParam = the mouse message). The icon can show before its owner exists.
#pragma once
#include <windows.h>

#include <string>

namespace tavrel {

class CTrayIcon {
 public:
  CTrayIcon() = default;
  ~CTrayIcon();
  CTrayIcon(const CTrayIcon&) = delete;
  CTrayIcon& operator=(const CTrayIcon&) = delete;

  // owner may be null, until SetOwner names it.
  bool Create(HWND owner, UINT callbackMessage, const std::wstring& tooltip, HICON icon, UINT id);
  void SetOwner(HWND owner);
  // The icon's own window, which the shell knows the icon by (made on first use).
  HWND Window();
  bool SetIcon(HICON icon);
  bool SetTooltipText(const std::wstring& tooltip);
  void RemoveIcon();
  bool Exists() const { return added_; }

  static UINT TaskbarCreatedMessage();

 private:
  // Adds the icon again when it is wanted (what TaskbarCreated triggers).
  bool Readd();
  bool Notify(DWORD action);
  static LRESULT CALLBACK ListenerProc(HWND, UINT, WPARAM, LPARAM);

  HWND owner_ = nullptr;
  HWND listener_ = nullptr;
  UINT callbackMessage_ = 0;
  UINT id_ = 0;
  HICON icon_ = nullptr;
  std::wstring tooltip_;
  bool added_ = false;
  // Between Create and RemoveIcon: the icon belongs in the notification area,
  // even while the shell refuses it (no taskbar yet).
  bool wanted_ = false;
};

}  // namespace tavrel
