// The main window's notification-area icon: which icon it shows (also changed
// from device threads), its tooltip and its menu.
#pragma once
#include <windows.h>

#include <functional>
#include <mutex>
#include <utility>

#include "device/main_window_port.h"
#include "skinui/win/tray_icon.h"

namespace tavrel {

class CMainTray {
 public:
  // Adds the icon for the owner window, which receives its mouse messages;
  // an icon already shown (owner null, ahead of the window) takes the owner.
  void Create(HWND owner);
  void Remove();
  // mode 0: show iconId and remember it (0: show the remembered one);
  // mode 1: show the signal icon without remembering it. Any thread.
  void SetIcon(int mode, int iconId);
  // Whether the menu checks "switch profiles with the program in front".
  void SetAppProfilesCheck(std::function<bool()> on) { appProfilesOn_ = std::move(on); }
  // The tooltip again, in the current language.
  void RetitleTooltip();
  // A mouse message of the icon: the menu on a right click, Open on a double click.
  void OnNotification(LPARAM mouseMessage);

 private:
  void ShowMenu();

  HWND owner_ = nullptr;
  CTrayIcon icon_;
  std::mutex lock_;
  int current_ = device::kIconDisconnected;
  int remembered_ = device::kIconDisconnected;
  std::function<bool()> appProfilesOn_;
};

}  // namespace tavrel
