// The main window's commands: Apply with its progress display and the modified
// flag, OK, Cancel, reset, the menu with Restore and Backup, Minimize and Close,
// Help, the logo and web buttons, the profile-name caption, the about box and
// the window's keyboard filtering.
#pragma once
#include <windows.h>

#include <functional>

#include <memory>
#include <string>

#include "mainwnd/win/apply_progress.h"
#include "mainwnd/win/main_pictures.h"
#include "mainwnd/win/skinned_buttons.h"
#include "shell/win/language_tables.h"
#include "skinui/win/png_button.h"

namespace tavrel {
class CKeyboardView;
class CLightingPanel;
class CTavrelDlg;
class ProfileStore;
class WindowJobs;
struct ApplyOutcome;

class CMainCommands {
 public:
  // Apply's save and upload run as keyboard jobs.
  CMainCommands(CTavrelDlg& window, const MainWindowPictures& pictures, ProfileStore& store, CKeyboardView& view,
                WindowJobs& jobs);
  CMainCommands(const CMainCommands&) = delete;
  CMainCommands& operator=(const CMainCommands&) = delete;

  // Binds, places and skins the commands' buttons and sets their tooltips.
  void Create();
  // The reset resets the panel profile's lighting too while the panel is shown.
  void SetLightingPanel(CLightingPanel* panel) { lighting_ = panel; }
  // A command of the window, its buttons or its menus; false for others.
  bool OnCommand(WORD id);
  // Commands that neither talk to the keyboard nor touch the profile record
  // (Open, About, Minimize, Help, the web buttons, Cancel): they run at once
  // while keyboard jobs are pending; every other command waits for the jobs.
  static bool RunsWhileBusy(WORD id);
  // Texts of the commands and of the about box, when open.
  void ApplyLanguage(LPARAM languageIndex);
  // After a language chosen in the menu: the texts the LANG message leaves as
  // they were (the Help tooltip, the profile-name caption's tooltip).
  void ApplyLanguageChoice();
  // Keys and messages the window swallows or turns into commands before the
  // dialog manager sees them; true when swallowed.
  bool PreTranslateMessage(const MSG& message);
  void OnProgressTimer() { progress_->OnTimer(); }

  // OK applies and hides; Cancel (and Alt+F4) only hides. Neither ends the program.
  void OnOK();
  void OnCancel();

  void SetModified(bool modified);
  bool IsModified() const { return modified_; }
  // Saves and uploads the record when it has pending changes, as a keyboard
  // job; tells the user what failed. Without changes only the progress
  // picture shows and goes.
  void Apply();
  // The same, done when it returns: for a caller whose next step needs it (the
  // profile dialog's switch applies before it switches).
  void ApplyAndWait();
  // An Apply's ending: the window is no longer modified when both the save and
  // the upload went through; else the user learns what failed, once per try.
  void Applied(const ApplyOutcome& outcome);
  // The progress picture shows while keyboard jobs run.
  void ShowBusy(bool busy);
  void RefreshProfileCaption();
  void Help();
  // Restores a profile file into the record and the keyboard as a keyboard
  // job, telling the user what failed; then `restored` (may be empty) runs on
  // the window's thread with true when the keyboard took it.
  void RestoreFile(const std::wstring& path, std::function<void(bool restored)> restored = {});

  void ShowAbout();
  void CloseAbout();

 private:
  CPngButton& ButtonOf(int controlId) { return *buttons_.Find(controlId); }
  void Reset();
  void ShowFileMenu();
  void Restore();
  void Backup();
  void OpenAddress(int buttonId);

  CTavrelDlg& window_;
  const MainWindowPictures& pictures_;
  ProfileStore& store_;
  CKeyboardView& view_;
  WindowJobs& jobs_;
  CLightingPanel* lighting_ = nullptr;
  LanguageTextSource texts_;
  SkinnedButtons buttons_;
  std::unique_ptr<ApplyProgress> progress_;
  std::wstring addresses_[3];  // logo, first and second web button
  bool modified_ = false;
};

}  // namespace tavrel
