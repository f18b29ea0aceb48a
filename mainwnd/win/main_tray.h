// The main window's notification-area icon: which icon it shows (also changed
// from device threads), its tooltip and its menu.
#pragma once
#include <windows.h>

#include <functional>
#include <mutex>
#include <utility>

#include "res/resource.h"
#include "skinui/win/tray_icon.h"

namespace tavrel {

// The icon's id, which its mouse messages carry in wParam.
inline constexpr UINT kTrayIconId = 140;

class CMainTray {
 public:
  // Adds the icon for the owner window, which receives its mouse messages;
  // an icon already shown (owner null, ahead of the window) takes the owner.
  void Create(HWND owner);
  void Remove();
  // The connected or the disconnected icon, remembered across signals; the
  // signal icon while the keyboard signals. Any thread.
  void ShowAttached(bool attached);
  void ShowSignal(bool on);
  // Whether the menu checks "switch profiles with the program in front".
  void SetAppProfilesCheck(std::function<bool()> on) { appProfilesOn_ = std::move(on); }
  // The tooltip again, in the current language.
  void RetitleTooltip();
  // A mouse message of the icon: the menu on a right click, Open on a double click.
  void OnNotification(LPARAM mouseMessage);

 private:
  void ShowMenu();
  // Shows the icon unless it shows already; the caller holds lock_.
  void Show(int iconId);

  HWND owner_ = nullptr;
  CTrayIcon icon_;
  std::mutex lock_;
  int current_ = IDR_MAINFRAME;
  int remembered_ = IDR_MAINFRAME;  // the attachment's icon, shown again after a signal
  std::function<bool()> appProfilesOn_;
};

}  // namespace tavrel
