// The main window: the keyboard picture with a skinned button on every key, the
// G-keys, profile and report-rate buttons, indicators and the notification-area
// icon. It is the target of the program's private window messages and the
// window the device link talks to.
#pragma once
#include <windows.h>

#include <array>
#include <atomic>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <vector>

#include "device/main_window_port.h"
#include "device/service_abi.h"
#include "profile/store_ui.h"
#include "shell/language_tables.h"
#include "mainwnd/key_buttons.h"
#include "shell/program_paths.h"
#include "shell/single_instance.h"
#include "shell/skin_picture.h"
#include "skinui/base_dialog.h"
#include "skinui/png_button.h"
#include "skinui/tray_icon.h"

namespace tavrel {
struct ProgramState;
namespace device {
class DeviceLink;
}

// Opens the key-assignment dialog for a key; the window has none until one is set.
class KeyAssignmentOpener {
 public:
  virtual ~KeyAssignmentOpener() = default;
  virtual void OpenModal(int keySlot, int controlId, bool macroMode) = 0;
};

class ProfileStore;

// Mouse notifications of the notification-area icon.
constexpr UINT kTrayCallbackMessage = 1725;
constexpr UINT kTrayIconId = 140;
// The lighting panel's sliders report their position with this message.
constexpr UINT kLightingSliderMessage = 10449;

class CTavrelDlg : public CBaseDialog, public device::MainWindowPort, public StoreUi {
 public:
  // Applies the command line (arguments after the program name) and the
  // single-instance rule; ends the process when another copy takes over.
  CTavrelDlg(ProgramState& state, const ProgramPaths& paths, const std::vector<std::wstring>& arguments);
  ~CTavrelDlg() override;

  // The window object while it exists, for workers and callbacks.
  static CTavrelDlg* Instance() { return instance_; }

  void SetModified(bool modified) override;
  bool IsModified() const { return modified_; }
  void SetKeyAssignmentOpener(KeyAssignmentOpener* opener) { assignmentOpener_ = opener; }

  // MainWindowPort
  void SendToWindow(uint32_t message, uint32_t wParam) override;
  void PostToWindow(uint32_t message, uint32_t wParam) override;
  void StartTimer(uint32_t timerId, uint32_t periodMs) override;
  void SetTrayIcon(int mode, int iconId) override;
  void HideWindow() override;
  bool IsInitialised() const override { return ready_.load(); }
  void ShowGKeyBank() override;
  void ShowMessageBox(std::string_view textKey) override;

  // StoreUi
  void ShowMessage(std::string_view key, const std::u16string& text) override;
  bool AskYesNo(std::string_view key, const std::u16string& text) override;
  void RefreshKeyView(int profile) override;
  bool HasUnsavedChanges() override { return modified_; }
  bool EditingDialogOpen() override { return false; }
  void RunApply() override;
  void ProfileSwitchedQuietly(int) override {}
  void RefreshProfileCaption() override {}

 protected:
  BOOL OnInitDialog() override;
  bool OnCommand(WORD id, WORD notifyCode, HWND control) override;
  void OnOK() override;
  void OnCancel() override;
  bool OnMessage(UINT message, WPARAM wParam, LPARAM lParam, LRESULT& result) override;

 private:
  // start-up and shutdown
  void ApplyCommandLine(const std::vector<std::wstring>& arguments);
  void BindDevice();
  std::string LocalAppDataFolder() const;
  void LoadPictures();
  void SetWindowMarkerAndStyles();
  void RegisterSessionNotification();
  void Exit();

  // keyboard view
  void BindButtons();
  void PlaceButtons();
  void SetButtonTexts();
  void OnKeyButton(int controlId);
  void OnProfileButton(int profile);
  void OnReportRateButton(int index);
  void SelectProfileButton(int profile);
  void SelectReportRateButton(int index);
  void ApplyFlip();
  void ToggleFlip();
  void PlaceArrow(bool left);
  void RepaintKeyButtons();
  void RefreshGKeys();
  void ShowBankIndicator();
  static void OnButtonPainted(HWND button, bool normalPictureUsed);
  CPngButton* ButtonOf(int controlId);

  // private messages
  bool OnPrivateMessage(UINT message, WPARAM wParam, LPARAM lParam);
  void OnInit();
  void OnProfileRefresh();
  void OnLanguage(LPARAM languageIndex);
  void OnKeyboardRemoved();

  // tray and commands
  void CreateTray();
  void OnTrayNotification(LPARAM mouseMessage);
  void ShowTrayMenu();
  void Open();
  void ShowAbout();
  void CloseAbout();
  void Apply();

  static CTavrelDlg* instance_;

  ProgramState& state_;
  const ProgramPaths& paths_;
  startup::InstanceObjects instance_objects_;
  std::optional<service::ServiceApi> serviceApi_;
  std::unique_ptr<device::DeviceLink> link_;
  LanguageTextSource texts_;
  std::unique_ptr<ProfileStore> store_;
  KeyAssignmentOpener* assignmentOpener_ = nullptr;

  HICON appIcon_ = nullptr;
  std::atomic<bool> ready_{false};
  bool modified_ = false;
  int hideCounter_ = 2;

  // picture surfaces: normal, over, down, disable (twice), arrow, colour 0 and 1
  std::array<PictureSurface, 11> surfaces_;
  StatePictures KeyPictures() const;

  std::array<CPngButton, mainwnd::kKeyButtonCount> keyButtons_;
  std::array<CPngButton, 9> gKeyButtons_;
  struct NamedButton {
    int controlId;
    const char* skinKey;  // null: not placed by the skin
    CPngButton button;
  };
  std::vector<std::unique_ptr<NamedButton>> otherButtons_;

  // tray
  CTrayIcon tray_;
  std::mutex trayLock_;
  int currentTrayIcon_ = device::kIconDisconnected;
  int rememberedTrayIcon_ = device::kIconDisconnected;
};

}  // namespace tavrel
