#include "mainwnd/win/main_commands.h"

#include <commctrl.h>

#include "mainwnd/win/about_dialog.h"
#include "mainwnd/win/main_window.h"
#include "profile/profile_store.h"
#include "res/resource.h"
#include "shell/win/language_tables.h"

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

}  // namespace

CMainCommands::CMainCommands(CTavrelDlg& window, const MainWindowPictures& pictures, ProfileStore& store)
    : window_(window), pictures_(pictures), store_(store) {}

void CMainCommands::Create() {
  buttons_.Create(window_, pictures_, kButtonSkins);

  // Web addresses of the logo and the two web buttons.
  const CIniFile& reader = window_.SkinReader();
  struct Link {
    int id;
    const wchar_t* key;
    const wchar_t* fallback;
  };
  const Link links[] = {{IDC_LOGO, L"Link", L"https://tavrel.example.com/"},
                        {IDC_WEB_1, L"Facebook_Link", L"https://tavrel.example.com/community"},
                        {IDC_WEB_2, L"Twitter_Link", L"https://tavrel.example.com/news"}};
  for (const Link& link : links) {
    auto address = reader.Read(L"SCREEN", link.key, link.fallback);
    ButtonOf(link.id).SetTooltipText(address ? *address : link.fallback, true);
  }
  for (const Tip& tip : kTips) ButtonOf(tip.id).SetTooltipText(LoadText(tip.key), true);

  CPngButton& profileName = ButtonOf(IDC_PROFILE_NAME);
  profileName.SetTextStyle(true, 10, L"Arial Unicode MS", kCaptionColours, DT_BOTTOM | DT_SINGLELINE);
  profileName.SetTextRotation(268, true);
  CPngButton& version = ButtonOf(IDC_VERSION);
  SetWindowTextW(version, L"");
  version.SetTextStyle(true, 8, L"Verdana Unicode MS", kCaptionColours, DT_VCENTER | DT_SINGLELINE);
  version.Enable(false);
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

void CMainCommands::OnOK() { ShowWindow(window_, SW_HIDE); }
void CMainCommands::OnCancel() { ShowWindow(window_, SW_HIDE); }

void CMainCommands::SetModified(bool modified) {
  modified_ = modified;
  if (HWND apply = window_.GetDlgItem(IDC_APPLY)) EnableWindow(apply, modified);
}

void CMainCommands::Apply() {
  if (modified_ && store_.Apply().Done()) SetModified(false);
}

void CMainCommands::ShowAbout() { CAboutDlg::Open(window_, window_.SkinReader()); }

void CMainCommands::CloseAbout() { CAboutDlg::CloseIfOpen(); }

}  // namespace tavrel
