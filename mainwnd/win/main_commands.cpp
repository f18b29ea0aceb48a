#include "mainwnd/win/main_commands.h"

#include <commctrl.h>
#include <shellapi.h>

#include "mainwnd/win/about_dialog.h"
#include "mainwnd/win/keyboard_view.h"
#include "mainwnd/win/language_menu.h"
#include "mainwnd/win/lighting_panel.h"
#include "mainwnd/win/main_window.h"
#include "mainwnd/win/window_jobs.h"
#include "model/text_format.h"
#include "profile/profile_store.h"
#include "profile/win/profile_file_dialogs.h"
#include "res/resource.h"
#include "shell/private_messages.h"
#include "shell/win/app_object.h"
#include "shell/win/app_paths.h"
#include "shell/win/win32_text.h"
#include "skinui/win/skin_geometry.h"

namespace tavrel {
namespace {

// Each button with its skin key and the pictures of its five states
// (N normal, O over, D down, X disable).
constexpr ButtonSkin kButtonSkins[] = {
    {IDC_RESET, "FUNC_DEFAULT", "NODNX"},
    {IDC_PROFILE_NAME, "FUNC_PROFILES", "NODNN"},
    {IDOK, "CONTROL_OK", "NODNN"},
    {IDCANCEL, "CONTROL_CANCEL", "NODNN"},
    {IDC_HELP_BUTTON, "CONTROL_HELP", "NODNN"},
    {IDC_MINIMIZE, "CONTROL_MINIMIZE", "NODNN"},
    {IDC_CLOSE, "CONTROL_CLOSE", "NODNN"},
    {IDC_MENU, "CONTROL_MENU", "NODNN"},
    {IDC_APPLY, "CONTROL2_APPLY", "NODXN"},
    {IDC_LOGO, "HOLBRY_LINK", "NOXNN"},
    {IDC_WEB_1, "FACEBOOK_LINK", "NOXNN"},
    {IDC_WEB_2, "TWITTER_LINK", "NOXNN"},
    {IDC_VERSION, "HOLBRY_VER", "NNNNN"},
};

// Buttons whose tooltip is a language text.
struct Tip {
  int id;
  const char* key;
};
constexpr Tip kTips[] = {{IDC_HELP_BUTTON, "MAIN_HELP_PROMPT"},
                         {IDC_CLOSE, "MAIN_CLOSE_PROMPT"},
                         {IDC_MINIMIZE, "MAIN_MINIMIZE_PROMPT"},
                         {IDC_MENU, "MAIN_MENU_PROMPT"}};

// The logo and the two web buttons open these addresses of the skin's "SCREEN".
struct Link {
  int id;
  const wchar_t* key;
  const wchar_t* fallback;
};
constexpr Link kLinks[] = {{IDC_LOGO, L"Link", L"https://tavrel.example.com/"},
                           {IDC_WEB_1, L"Facebook_Link", L"https://tavrel.example.com/community"},
                           {IDC_WEB_2, L"Twitter_Link", L"https://tavrel.example.com/news"}};

// The menu button's menu: Restore, Backup, Application profiles, a
// separator, then the languages.
constexpr UINT kLanguageMenuPosition = 4;

bool IsArrowKey(WPARAM key) { return key == VK_LEFT || key == VK_RIGHT || key == VK_UP || key == VK_DOWN; }

}  // namespace

CMainCommands::CMainCommands(CTavrelDlg& window, const MainWindowPictures& pictures, ProfileStore& store,
                             CKeyboardView& view, WindowJobs& jobs)
    : window_(window), pictures_(pictures), store_(store), view_(view), jobs_(jobs) {}

void CMainCommands::Create() {
  buttons_.Create(window_, pictures_, kButtonSkins);

  const CIniFile& reader = window_.SkinReader();
  for (size_t i = 0; i < std::size(kLinks); ++i) {
    auto address = reader.Read(L"SCREEN", kLinks[i].key, kLinks[i].fallback);
    addresses_[i] = address ? *address : kLinks[i].fallback;
    ButtonOf(kLinks[i].id).SetTooltipText(addresses_[i], true);
  }
  for (const Tip& tip : kTips) ButtonOf(tip.id).SetTooltipText(LoadText(tip.key), true);

  CPngButton& profileName = ButtonOf(IDC_PROFILE_NAME);
  profileName.SetTextStyle(true, 10, L"Arial Unicode MS", kCaptionColours, DT_BOTTOM | DT_SINGLELINE);
  profileName.SetTextRotation(268, true);
  CPngButton& version = ButtonOf(IDC_VERSION);
  SetWindowTextW(version, L"");
  version.SetTextStyle(true, 8, L"Verdana Unicode MS", kCaptionColours, DT_VCENTER | DT_SINGLELINE);
  version.Enable(false);

  HWND picture = window_.GetDlgItem(IDC_PROGRESS);
  PlaceSkinnedControl(picture, window_.SkinFile(), "BUTTONINFO", "CONTROL_JDTStatic");
  progress_ = std::make_unique<ApplyProgress>(window_, picture, device::TheSystemClock());
  progress_->LoadFrames(ToWide(GetProgramPaths().programFolder) + L"Skins\\");
  ShowWindow(picture, SW_HIDE);
}

bool CMainCommands::OnCommand(WORD id) {
  switch (id) {
    case ID_TRAY_OPEN:
      window_.Open();
      return true;
    case ID_TRAY_ABOUT:
      ShowAbout();
      return true;
    case ID_TRAY_EXIT:
    case IDC_CLOSE:
      window_.Exit();
      return true;
    case IDC_MINIMIZE:
      PostMessageW(window_, WM_SYSCOMMAND, SC_MINIMIZE, 0);
      return true;
    case IDC_APPLY:
      Apply();
      return true;
    case IDC_RESET:
      Reset();
      return true;
    case IDC_MENU:
      ShowFileMenu();
      return true;
    case ID_FILE_RESTORE:
      Restore();
      return true;
    case ID_FILE_BACKUP:
      Backup();
      return true;
    case IDC_HELP_BUTTON:
      Help();
      return true;
    case IDC_LOGO:
    case IDC_WEB_1:
    case IDC_WEB_2:
      OpenAddress(id);
      return true;
    case IDC_PROFILE_NAME:
      window_.OpenProfileDialog();
      return true;
    case ID_APP_PROFILES:
      window_.OpenAppProfiles();
      return true;
    case ID_APP_PROFILES_ON:
      window_.ToggleAppProfiles();
      return true;
    default:
      if (const DWORD language = LanguageOfCommand(id)) {
        window_.ChooseLanguage(language);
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
    case IDCANCEL:
      return true;
    default:
      return false;
  }
}

void CMainCommands::ApplyLanguage(LPARAM languageIndex) {
  if (CAboutDlg* about = CAboutDlg::Instance(); about && about->GetSafeHwnd()) {
    SendMessageW(about->GetSafeHwnd(), kMsgLanguage, kTagLang, languageIndex);
  }
  // A tooltip showing the old text is closed before the text changes.
  for (const Tip& tip : kTips) {
    if (tip.id == IDC_HELP_BUTTON) continue;
    CPngButton& button = ButtonOf(tip.id);
    if (HWND tooltip = button.Tooltip()) SendMessageW(tooltip, TTM_POP, 0, 0);
    button.SetTooltipText(LoadText(tip.key), true);
  }
  SetButtonCaption(ButtonOf(IDC_RESET), "PROFILE_DEFAULT");
  SetButtonCaption(ButtonOf(IDOK), "PROFILE_OK");
  SetButtonCaption(ButtonOf(IDCANCEL), "PROFILE_CANCLE");
  SetButtonCaption(ButtonOf(IDC_APPLY), "PROFILE_APPLY");
}

void CMainCommands::ApplyLanguageChoice() {
  CPngButton& help = ButtonOf(IDC_HELP_BUTTON);
  if (HWND tooltip = help.Tooltip()) SendMessageW(tooltip, TTM_POP, 0, 0);
  help.SetTooltipText(LoadText("MAIN_HELP_PROMPT"), true);
  RefreshProfileCaption();
}

bool CMainCommands::PreTranslateMessage(const MSG& message) {
  switch (message.message) {
    case WM_TIMECHANGE:
      if (message.hwnd == window_.GetSafeHwnd()) Apply();
      return false;
    case WM_KEYDOWN:
    case WM_KEYUP:
      if (message.wParam == VK_RETURN || message.wParam == VK_ESCAPE) return true;
      return IsArrowKey(message.wParam) && GetFocus() == window_.GetDlgItem(IDC_MODE_COMBO);
    default:
      return false;
  }
}

void CMainCommands::OnOK() {
  Apply();
  ShowWindow(window_, SW_HIDE);
}

void CMainCommands::OnCancel() { ShowWindow(window_, SW_HIDE); }

void CMainCommands::SetModified(bool modified) {
  modified_ = modified;
  if (HWND apply = window_.GetDlgItem(IDC_APPLY)) EnableWindow(apply, modified);
  // A profile switch that waited for the changes to be applied or discarded is due.
  if (!modified) window_.AskForDecision();
}

void CMainCommands::Apply() {
  if (!modified_) {
    jobs_.Run([] {});
    return;
  }
  auto outcome = std::make_shared<ApplyOutcome>();
  jobs_.Run([this, outcome] { *outcome = jobs_.Store().Apply(); }, [this, outcome] { Applied(*outcome); });
}

void CMainCommands::ApplyAndWait() {
  progress_->Begin(true);
  const bool modified = modified_;
  ApplyOutcome outcome;
  if (modified) outcome = store_.Apply();
  progress_->End();
  if (modified) Applied(outcome);
}

void CMainCommands::Applied(const ApplyOutcome& outcome) {
  if (outcome.Done()) {
    SetModified(false);
    return;
  }
  // A failed Apply keeps the changes pending.
  AppMessageBox(window_, ToWide(ApplyFailureText(outcome, store_.CachePath(), texts_)), MB_OK | MB_ICONWARNING,
                BoxCaption::kAppTitle);
}

void CMainCommands::ShowBusy(bool busy) {
  if (busy) {
    progress_->Begin(false);
  } else {
    progress_->End();
  }
}

void CMainCommands::Reset() {
  if (AppMessageBox(window_, LoadText("MAIN_PROMPT_DEFAULT"), MB_YESNO | MB_DEFBUTTON2, BoxCaption::kAppTitle) !=
      IDYES) {
    return;
  }
  view_.ResetActiveProfile();
  SetModified(true);
  if (lighting_ && lighting_->Shown()) lighting_->ResetLighting();
  // The defaults include the first report rate; the keyboard takes it as the
  // button would, so the window never shows a rate the keyboard does not use.
  view_.ChooseReportRate(0);
  Apply();
}

void CMainCommands::ShowFileMenu() {
  HMENU menu = LoadMenuW(CApplication::Get()->Instance(), MAKEINTRESOURCEW(IDR_FILE_MENU));
  if (!menu) return;
  HMENU popup = GetSubMenu(menu, 0);
  RetitleMenuItem(popup, ID_FILE_RESTORE, "MENU_1");
  RetitleMenuItem(popup, ID_FILE_BACKUP, "MENU_2");
  RetitleMenuItem(popup, ID_APP_PROFILES, "MENU_APP_PROFILES");
  PrepareLanguageMenu(popup, kLanguageMenuPosition);
  POINT cursor;
  GetCursorPos(&cursor);
  TrackPopupMenu(popup, TPM_LEFTBUTTON, cursor.x, cursor.y, 0, window_, nullptr);
  DestroyMenu(menu);
}

void CMainCommands::Restore() {
  if (const auto path = ChooseFileToRestore(window_)) RestoreFile(*path);
}

void CMainCommands::RestoreFile(const std::wstring& path, std::function<void(bool restored)> restored) {
  auto outcome = std::make_shared<ApplyOutcome>();
  auto result = std::make_shared<ProfileStore::ImportResult>(ProfileStore::kImportRefused);
  jobs_.Run([this, file = Utf8FromUtf16(ToU16(path)), outcome,
             result] { *result = jobs_.Store().Import(file, outcome.get()); },
            [this, outcome, result, restored = std::move(restored)] {
              // The store says why it refused a file; what failed once it took one is said here.
              if (*result == ProfileStore::kImportNotApplied) {
                AppMessageBox(window_, ToWide(ApplyFailureText(*outcome, store_.CachePath(), texts_)),
                              MB_OK | MB_ICONWARNING, BoxCaption::kAppTitle);
              }
              if (restored) restored(*result == ProfileStore::kImportDone);
            });
}

void CMainCommands::Backup() {
  const auto path = ChooseFileForBackup(window_);
  if (!path) return;
  if (!store_.Export(Utf8FromUtf16(ToU16(*path)))) {
    AppMessageBox(window_, ToWide(FormatText(texts_.Text("MAIN_BACKUP_FAILED"), ToU16(*path))), MB_OK | MB_ICONWARNING,
                  BoxCaption::kAppTitle);
  }
}

void CMainCommands::Help() {
  // The manual of the language the window speaks.
  const std::wstring folder = ToWide(HelpFolderFor(GetProgramPaths(), LanguageIdOfIndex(GetLanguageIndex())));
  ShellExecuteW(nullptr, L"open", L"index.html", nullptr, folder.c_str(), SW_SHOWNORMAL);
}

void CMainCommands::OpenAddress(int buttonId) {
  for (size_t i = 0; i < std::size(kLinks); ++i) {
    if (kLinks[i].id == buttonId) {
      ShellExecuteW(nullptr, L"open", addresses_[i].c_str(), nullptr, nullptr, SW_SHOWNORMAL);
    }
  }
}

void CMainCommands::RefreshProfileCaption() {
  const std::wstring caption = ToWide(store_.ProfileCaption());
  CPngButton& button = ButtonOf(IDC_PROFILE_NAME);
  SetWindowTextW(button, caption.c_str());
  button.SetTooltipText(LoadText("PROFILE_TIP") + caption, true);
  button.Invalidate();
}

void CMainCommands::ShowAbout() { CAboutDlg::Open(window_, window_.SkinReader()); }

void CMainCommands::CloseAbout() { CAboutDlg::CloseIfOpen(); }

}  // namespace tavrel
