/*
 * Routes each command id to the part that carries it out: its own buttons, Apply command, file
 * menu and help links, or the window's actions. OnCommand tries its own ids first, then the links'
 * web addresses, then the language menu, and returns false otherwise so the window can try other
 * handlers. Reset and the time-change message both end in Apply.
 */
#include "mainwnd/win/main_commands.h"

#include "mainwnd/win/about_dialog.h"
#include "mainwnd/win/key_filter.h"
#include "mainwnd/win/keyboard_view.h"
#include "mainwnd/win/language_menu.h"
#include "mainwnd/win/lighting_panel.h"
#include "mainwnd/win/window_actions.h"
#include "res/resource.h"
#include "shell/private_messages.h"
#include "shell/win/app_object.h"
#include "shell/win/language_tables.h"
#include "skinui/win/base_dialog.h"

namespace tavrel {

// Members are built in declaration order: fileMenu_ takes apply_, which is declared before it, so
// that order of the members must stay.
CMainCommands::CMainCommands(CBaseDialog& window, WindowActions& actions, const MainWindowPictures& pictures,
                             ProfileStore& store, CKeyboardView& view, WindowJobs& jobs)
    : window_(window),
      actions_(actions),
      view_(view),
      buttons_(window, pictures, store),
      apply_(window, store, jobs, [&actions] { actions.AskForDecision(); }),
      fileMenu_(window, store, apply_) {}

void CMainCommands::Create() {
  buttons_.Create();
  // The links take the buttons, so the buttons are created first.
  links_.Create(window_.SkinReader(), buttons_);
  apply_.Create();
}

bool CMainCommands::OnCommand(WORD id) {
  switch (id) {
    case ID_TRAY_OPEN: actions_.Open(); return true;
    case ID_TRAY_ABOUT: ShowAbout(); return true;
    case ID_TRAY_EXIT:
    case IDC_CLOSE: actions_.Exit(); return true;
    // Posted rather than sent, so the minimize runs after this command has returned.
    case IDC_MINIMIZE: PostMessageW(window_, WM_SYSCOMMAND, SC_MINIMIZE, 0); return true;
    case IDC_APPLY: apply_.Apply(); return true;
    case IDC_RESET: Reset(); return true;
    case IDC_MENU: fileMenu_.Show(); return true;
    case ID_FILE_RESTORE: fileMenu_.Restore(); return true;
    case ID_FILE_BACKUP: fileMenu_.Backup(); return true;
    case IDC_HELP_BUTTON: links_.Help(); return true;
    case IDC_PROFILE_NAME: actions_.OpenProfileDialog(); return true;
    case ID_APP_PROFILES: actions_.OpenAppProfiles(); return true;
    case ID_APP_PROFILES_ON: actions_.ToggleAppProfiles(); return true;
    default:
      if (links_.OpenAddress(id)) return true;
      // A non-zero language id means the id is one of the language menu's items.
      if (const DWORD language = LanguageOfCommand(id)) {
        actions_.ChooseLanguage(language);
        return true;
      }
      return false;
  }
}

bool CMainCommands::RunsWhileBusy(WORD id) {
  switch (id) {
    case ID_TRAY_OPEN:
    case ID_TRAY_ABOUT:
    case IDC_MINIMIZE:
    case IDC_HELP_BUTTON:
    case IDC_LOGO:
    case IDC_WEB_1:
    case IDC_WEB_2:
    case IDCANCEL: return true;
    default: return false;
  }
}

void CMainCommands::ApplyLanguage(LPARAM languageIndex) {
  if (CAboutDlg* about = CAboutDlg::Instance(); about && about->GetSafeHwnd()) {
    SendMessageW(about->GetSafeHwnd(), kMsgLanguage, kTagLang, languageIndex);
  }
  buttons_.ApplyLanguage();
}

bool CMainCommands::PreTranslateMessage(const MSG& message) {
  if (message.message == WM_TIMECHANGE) {
    // Only the main window's own time-change message applies; returning false still lets the
    // message be dispatched.
    if (message.hwnd == window_.GetSafeHwnd()) apply_.Apply();
    return false;
  }
  return SwallowsKey(message, window_.GetDlgItem(IDC_MODE_COMBO));
}

void CMainCommands::OnOK() {
  apply_.Apply();
  ShowWindow(window_, SW_HIDE);
}

void CMainCommands::OnCancel() { ShowWindow(window_, SW_HIDE); }

void CMainCommands::Reset() {
  // No is the default button, so Enter keeps the profile as it is.
  if (AppMessageBox(window_, LoadText("MAIN_PROMPT_DEFAULT"), MB_YESNO | MB_DEFBUTTON2, BoxCaption::kAppTitle) !=
      IDYES) {
    return;
  }
  view_.ResetActiveProfile();
  apply_.SetModified(true);
  // The panel profile's lighting is reset only while the panel is shown.
  if (lighting_ && lighting_->Shown()) lighting_->ResetLighting();
  // The defaults include the first report rate; the keyboard takes it as the
  // button would, so the window never shows a rate the keyboard does not use.
  view_.ChooseReportRate(0);
  // Apply sends the reset profile, which was marked modified above.
  apply_.Apply();
}

void CMainCommands::ShowAbout() { CAboutDlg::Open(window_, window_.SkinReader()); }

void CMainCommands::CloseAbout() { CAboutDlg::CloseIfOpen(); }

}  // namespace tavrel
