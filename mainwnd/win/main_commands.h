// The main window's commands: routes each command of the window, its buttons
// and its menus to the part that carries it out (Apply, the file menu, help
// and the web links, the about box) or to the window's own actions, and owns
// those parts. OK, Cancel and the reset are its own.
#pragma once
#include <windows.h>

#include <functional>
#include <string>

#include "mainwnd/win/apply_command.h"
#include "mainwnd/win/command_buttons.h"
#include "mainwnd/win/file_menu.h"
#include "mainwnd/win/help_links.h"
#include "mainwnd/win/main_pictures.h"

namespace tavrel {
class CBaseDialog;
class CKeyboardView;
class CLightingPanel;
class ProfileStore;
class WindowActions;
class WindowJobs;

class CMainCommands {
 public:
  // Apply's save and upload run as keyboard jobs.
  CMainCommands(CBaseDialog& window, WindowActions& actions, const MainWindowPictures& pictures, ProfileStore& store,
                CKeyboardView& view, WindowJobs& jobs);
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
  void ApplyLanguageChoice() { buttons_.ApplyLanguageChoice(); }
  // Keys and messages the window swallows or turns into commands before the
  // dialog manager sees them; true when swallowed.
  bool PreTranslateMessage(const MSG& message);

  // OK applies and hides; Cancel (and Alt+F4) only hides. Neither ends the program.
  void OnOK();
  void OnCancel();

  CApplyCommand& ApplyCommand() { return apply_; }
  void RefreshProfileCaption() { buttons_.RefreshProfileCaption(); }
  // See CPngButton::PaintFromParent.
  void PaintButtonsFromParent(const ParentDrawing& drawing) { buttons_.PaintFromParent(drawing); }
  void Help() { links_.Help(); }
  void ShowAbout();
  void CloseAbout();

 private:
  void Reset();

  CBaseDialog& window_;
  WindowActions& actions_;
  CKeyboardView& view_;
  CLightingPanel* lighting_ = nullptr;
  CCommandButtons buttons_;
  CApplyCommand apply_;
  CFileMenu fileMenu_;
  CHelpLinks links_;
};

}  // namespace tavrel
