// What the device link needs of the main window. The main window implements it;
// tests use a recording double. Every call may come from a device thread.
#pragma once
#include <cstdint>
#include <string_view>

namespace tavrel::device {

// Private window messages and the tags they carry in wParam.
enum WindowMessage : uint32_t {
  kMsgCloseChildren = 18259,  // keyboard removed: close the child dialogs
  kMsgGKeyRefresh = 20549,    // with kTagDel
  kMsgProfileRefresh = 21586, // with kTagProf
  kMsgOpen = 21328,           // with kTagOpen
  kMsgInit = 19790,           // with kTagInit
  kMsgKill = 19787,           // with kTagKill
  kMsgLanguage = 20545,       // with kTagLang
};

enum WindowTag : uint32_t {
  kTagOpen = 0x4F50454E,  // 'OPEN'
  kTagInit = 0x494E4954,  // 'INIT'
  kTagProf = 0x50524F46,  // 'PROF'
  kTagLang = 0x4C414E47,  // 'LANG'
  kTagKill = 0x4C4C494B,  // "KILL" in memory order
  kTagDel = 0x004C4544,   // "DEL" with its terminating zero, little-endian
};

constexpr uint32_t kLightingTimerId = 1051;  // started with period 0 on keyboard event 1025

// Icons of the notification area.
enum TrayIcon : int { kIconDisconnected = 128, kIconConnected = 141, kIconSignal = 142 };

class MainWindowPort {
 public:
  virtual ~MainWindowPort() = default;
  // Synchronous: returns when the window has handled the message.
  virtual void SendToWindow(uint32_t message, uint32_t wParam) = 0;
  virtual void PostToWindow(uint32_t message, uint32_t wParam) = 0;
  virtual void StartTimer(uint32_t timerId, uint32_t periodMs) = 0;
  // mode 0: show iconId (0 = the remembered connection icon); mode 1: show icon 142.
  virtual void SetTrayIcon(int mode, int iconId) = 0;
  virtual void HideWindow() = 0;
  // Set once the window has handled its INIT message.
  virtual bool IsInitialised() const = 0;
  // Called on the device service's thread right after a bank toggle. It must not
  // wait for the user-interface thread (post, don't send): that thread may itself be
  // waiting for an answer only this callback thread can deliver.
  virtual void ShowGKeyBank() = 0;
  // An OK message box showing the language text of textKey.
  virtual void ShowMessageBox(std::string_view textKey) = 0;
};

}  // namespace tavrel::device
