// The main window's commands: OK, Cancel, Apply with the modified flag, reset,
// the menu, Minimize and Close, Help, the logo and web buttons, the profile
// name and version captions, and the about box.
#pragma once
#include <windows.h>

#include "mainwnd/win/main_pictures.h"
#include "mainwnd/win/skinned_buttons.h"
#include "skinui/win/png_button.h"

namespace tavrel {
class CBaseDialog;
class CTavrelDlg;
class ProfileStore;

class CMainCommands {
 public:
  CMainCommands(CTavrelDlg& window, const MainWindowPictures& pictures, ProfileStore& store);
  CMainCommands(const CMainCommands&) = delete;
  CMainCommands& operator=(const CMainCommands&) = delete;

  // Binds, places and skins the commands' buttons and sets their tooltips.
  void Create();
  // A command of the window, its buttons or its tray menu; false for others.
  bool OnCommand(WORD id);
  // Texts of the commands and of the about box, when open.
  void ApplyLanguage(LPARAM languageIndex);

  // OK and Cancel (and Alt+F4) only hide the window; Exit ends the program.
  void OnOK();
  void OnCancel();

  void SetModified(bool modified);
  bool IsModified() const { return modified_; }
  // Saves and uploads the record when it has pending changes.
  void Apply();

  void ShowAbout();
  void CloseAbout();

 private:
  CPngButton& ButtonOf(int controlId) { return *buttons_.Find(controlId); }

  CTavrelDlg& window_;
  const MainWindowPictures& pictures_;
  ProfileStore& store_;
  SkinnedButtons buttons_;
  bool modified_ = false;
};

}  // namespace tavrel
