#include "mainwnd/win/main_tray.h"

#include "shell/private_messages.h"
#include "shell/win/app_object.h"
#include "shell/win/language_tables.h"

namespace tavrel {
namespace {

// Shared icons are loaded once per size and never freed, so the icon changes of
// a long session do not pile up handles.
HICON LoadTrayIcon(int iconId) {
  return static_cast<HICON>(LoadImageW(CApplication::Get()->Instance(), MAKEINTRESOURCEW(iconId), IMAGE_ICON,
                                       GetSystemMetrics(SM_CXSMICON), GetSystemMetrics(SM_CYSMICON), LR_SHARED));
}

// The shell keeps at most 127 characters of a tooltip.
std::wstring TrayTooltip() { return LoadText("KEYBOARD_TRAY_DESC").substr(0, 127); }

}  // namespace

void CMainTray::Create(HWND owner) {
  std::lock_guard<std::mutex> lock(lock_);
  owner_ = owner;
  if (icon_.Exists()) {
    icon_.SetOwner(owner);  // shown ahead of the window
    return;
  }
  current_ = IDR_MAINFRAME;
  icon_.Create(owner, kMsgTrayCallback, TrayTooltip(), LoadTrayIcon(IDR_MAINFRAME), kTrayIconId);
}

void CMainTray::RetitleTooltip() {
  std::lock_guard<std::mutex> lock(lock_);
  if (icon_.Exists()) icon_.SetTooltipText(TrayTooltip());
}

void CMainTray::Remove() {
  std::lock_guard<std::mutex> lock(lock_);
  icon_.RemoveIcon();
}

void CMainTray::ShowAttached(bool attached) {
  std::lock_guard<std::mutex> lock(lock_);
  remembered_ = attached ? IDI_CONNECTED : IDR_MAINFRAME;
  Show(remembered_);
}

void CMainTray::ShowSignal(bool on) {
  std::lock_guard<std::mutex> lock(lock_);
  Show(on ? IDI_SIGNAL : remembered_);
}

void CMainTray::Show(int iconId) {
  if (iconId == current_) return;
  current_ = iconId;
  icon_.SetIcon(LoadTrayIcon(iconId));
}

void CMainTray::OnNotification(LPARAM mouseMessage) {
  switch (static_cast<UINT>(mouseMessage)) {
    case WM_RBUTTONUP: ShowMenu(); break;
    case WM_LBUTTONDBLCLK: SendMessageW(owner_, WM_COMMAND, ID_TRAY_OPEN, 0); break;
    default: break;
  }
}

void CMainTray::ShowMenu() {
  HMENU menu = LoadMenuW(CApplication::Get()->Instance(), MAKEINTRESOURCEW(IDR_TRAY_MENU));
  if (!menu) return;
  HMENU popup = GetSubMenu(menu, 0);
  RetitleMenuItem(popup, ID_TRAY_OPEN, "MENU_11");
  RetitleMenuItem(popup, ID_TRAY_ABOUT, "MENU_22");
  RetitleMenuItem(popup, ID_TRAY_EXIT, "MENU_33");
  RetitleMenuItem(popup, ID_APP_PROFILES, "MENU_APP_PROFILES");
  RetitleMenuItem(popup, ID_APP_PROFILES_ON, "MENU_APP_PROFILES_ON");
  const bool on = appProfilesOn_ && appProfilesOn_();
  CheckMenuItem(popup, ID_APP_PROFILES_ON, MF_BYCOMMAND | (on ? MF_CHECKED : MF_UNCHECKED));
  // After the retitling, which clears it: the first item is drawn bold.
  SetMenuDefaultItem(popup, 0, TRUE);
  POINT cursor;
  GetCursorPos(&cursor);
  SetForegroundWindow(owner_);
  TrackPopupMenu(popup, TPM_LEFTBUTTON, cursor.x, cursor.y, 0, owner_, nullptr);
  // Lets the menu close when the user clicks elsewhere.
  PostMessageW(owner_, WM_NULL, 0, 0);
  DestroyMenu(menu);
}

}  // namespace tavrel
