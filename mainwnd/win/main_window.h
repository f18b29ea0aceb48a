// The main window: the thin owner of its parts (keyboard view, main commands,
// lighting panel, tray icon), which routes the window's messages to them. It is
// the target of the program's private window messages and the window the
// device link and the profile store talk to.
#pragma once
#include <windows.h>

#include <atomic>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "assign/win/composite_dialog.h"
#include "autoprofile/win/app_profile_switcher.h"
#include "device/main_window_port.h"
#include "device/service_abi.h"
#include "mainwnd/win/keyboard_view.h"
#include "mainwnd/win/lighting_panel.h"
#include "mainwnd/win/main_commands.h"
#include "mainwnd/win/main_pictures.h"
#include "mainwnd/win/main_tray.h"
#include "mainwnd/win/window_actions.h"
#include "mainwnd/win/window_jobs.h"
#include "profile/store_ui.h"
#include "profile/win/profile_dialog.h"
#include "shell/program_paths.h"
#include "shell/win/language_tables.h"
#include "shell/win/single_instance.h"
#include "skinui/win/base_dialog.h"

namespace tavrel {
class CAppRulesDlg;
struct ProgramState;
class ProfileStore;
namespace device {
class DeviceLink;
}

class CTavrelDlg : public CBaseDialog,
                   public device::MainWindowPort,
                   public WindowActions,
                   public StoreUi,
                   public KeyAssignmentOpener,
                   public AssignmentHost,
                   public CAppProfileSwitcher::Host {
 public:
  // Applies the command line (arguments after the program name) and the
  // single-instance rule; ends the process when another copy takes over.
  CTavrelDlg(ProgramState& state, const ProgramPaths& paths, const std::vector<std::wstring>& arguments);
  ~CTavrelDlg() override;

  void SetModified(bool modified) override;
  bool IsModified() const;

  // WindowActions
  void Open() override;
  void OpenProfileDialog() override;
  // The language chosen in the menu: stored, then applied to every window at once.
  void ChooseLanguage(DWORD languageId) override;
  void OpenAppProfiles() override;
  void ToggleAppProfiles() override;
  // Hides the window, closes what it owns, ends the dialog.
  void Exit() override;
  bool AppProfilesOn() const { return switcher_ && switcher_->Rules().enabled; }

  // MainWindowPort (any thread)
  void CloseChildDialogs() override;
  void RefreshFromKeyboard() override;
  void OpenWindow() override;
  void StartLightingRefresh() override;
  void ShowAttached(bool attached) override;
  void ShowSignal(bool on) override;
  void HideWindow() override;
  bool IsInitialised() const override { return ready_.load(); }
  void ShowGKeyBank() override;
  void Tell(device::LinkNotice notice) override;

  // StoreUi
  void ShowMessage(std::string_view key, const std::u16string& text) override;
  bool AskYesNo(std::string_view key, const std::u16string& text) override;
  void RefreshKeyView(int profile) override;
  bool HasUnsavedChanges() override;
  bool EditingDialogOpen() override;
  void RunApply() override;
  void ProfileSwitchedQuietly(int profile) override;
  void RefreshProfileCaption() override;

  // CAppProfileSwitcher::Host (AskForDecision for WindowActions too)
  autoprofile::SwitchConditions SwitchConditions() override;
  void AskForDecision() override;
  void SwitchProfile(int profile) override;

  // KeyAssignmentOpener
  void OpenModal(int keySlot, int controlId, bool macroMode) override;
  // AssignmentHost
  void AssignmentApplied() override;
  void AssignmentClosed(int controlId) override;

 protected:
  BOOL OnInitDialog() override;
  bool OnCommand(WORD id, WORD notifyCode, HWND control) override;
  void OnOK() override;
  void OnCancel() override;
  bool OnMessage(UINT message, WPARAM wParam, LPARAM lParam, LRESULT& result) override;
  bool PreTranslateMessage(MSG& message) override;

 private:
  void OpenWhenSettled();
  void ShowPainted();
  // The profile dialog's Apply (see CTavrel_DlgProfile::ApplyRunner).
  void RunProfileApply(const std::wstring& file, int profile, std::function<void(bool applied)> done);
  void ApplyCommandLine(const std::vector<std::wstring>& arguments);
  void BindDevice();
  std::string LocalAppDataFolder() const;
  void SetWindowMarkerAndStyles();
  void RegisterSessionNotification();

  bool OnPrivateMessage(UINT message, WPARAM wParam, LPARAM lParam, LRESULT& result);
  void OnInit();
  void OnLanguage(LPARAM languageIndex);
  void OnKeyboardRemoved();
  void LoadAppRules();

  ProgramState& state_;
  const ProgramPaths& paths_;
  startup::InstanceObjects instance_objects_;
  std::optional<service::ServiceApi> serviceApi_;
  std::unique_ptr<device::DeviceLink> link_;
  LanguageTextSource texts_;
  std::unique_ptr<ProfileStore> store_;
  std::unique_ptr<WindowJobs> jobs_;  // the keyboard's long exchanges, off this thread

  HICON appIcon_ = nullptr;
  std::atomic<bool> ready_{false};
  bool opening_ = false;  // set while Open shows the window
  // The keyboard arrived since the window last opened: an open waits until
  // what its jobs read is shown (OpenWhenSettled).
  bool arrivalShowing_ = false;

  // The parts, created in OnInitDialog once the device is bound.
  MainWindowPictures pictures_;
  std::unique_ptr<CKeyboardView> view_;
  std::unique_ptr<CMainCommands> commands_;
  std::unique_ptr<CLightingPanel> lighting_;
  CMainTray tray_;
  std::unique_ptr<Tavrel_DlgComposite> composite_;
  std::unique_ptr<CTavrel_DlgProfile> profileDialog_;
  std::unique_ptr<CAppProfileSwitcher> switcher_;
  CAppRulesDlg* rulesDialog_ = nullptr;  // while the rules dialog is open
};

}  // namespace tavrel
