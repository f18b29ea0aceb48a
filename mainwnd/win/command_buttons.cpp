/*
 * Sets up the main window's command buttons from one skin table through SkinnedButtons, which
 * Button searches by control id afterwards. Create gives fixed tooltips and styles the
 * profile-name and version buttons. Language changes are split across two methods: ApplyLanguage
 * sets every tooltip but Help's and the button captions, and ApplyLanguageChoice sets the Help
 * tooltip and the profile caption. RefreshProfileCaption takes the caption from the store.
 */
#include "mainwnd/win/command_buttons.h"

#include <commctrl.h>

#include "profile/profile_store.h"
#include "res/resource.h"
#include "shell/win/language_tables.h"
#include "shell/win/win32_text.h"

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
// Each tooltip's text key stays with its button id, so Create and the language methods load the
// same key.
constexpr Tip kTips[] = {{IDC_HELP_BUTTON, "MAIN_HELP_PROMPT"},
                         {IDC_CLOSE, "MAIN_CLOSE_PROMPT"},
                         {IDC_MINIMIZE, "MAIN_MINIMIZE_PROMPT"},
                         {IDC_MENU, "MAIN_MENU_PROMPT"}};

// A tooltip showing the old text is closed before the text changes.
void Retip(CPngButton& button, const char* key) {
  // TTM_POP hides a tooltip that is showing.
  if (HWND tooltip = button.Tooltip()) SendMessageW(tooltip, TTM_POP, 0, 0);
  button.SetTooltipText(LoadText(key), true);
}

}  // namespace

CCommandButtons::CCommandButtons(CBaseDialog& window, const MainWindowPictures& pictures, const ProfileStore& store)
    : window_(window), pictures_(pictures), store_(store) {}

void CCommandButtons::Create() {
  // Create must run before Button is used, since Button dereferences what the table's Find
  // returns.
  buttons_.Create(window_, pictures_, kButtonSkins);
  for (const Tip& tip : kTips) Button(tip.id).SetTooltipText(LoadText(tip.key), true);

  CPngButton& profileName = Button(IDC_PROFILE_NAME);
  profileName.SetTextStyle(true, 10, L"Arial Unicode MS", kCaptionColours, DT_BOTTOM | DT_SINGLELINE);
  // The profile name is drawn turned, with the font and colours set above.
  profileName.SetTextRotation(268, true);
  CPngButton& version = Button(IDC_VERSION);
  // The version button starts with an empty caption and is disabled, so it takes no clicks.
  SetWindowTextW(version, L"");
  version.SetTextStyle(true, 8, L"Verdana Unicode MS", kCaptionColours, DT_VCENTER | DT_SINGLELINE);
  version.Enable(false);
}

void CCommandButtons::ApplyLanguage() {
  for (const Tip& tip : kTips) {
    // Help's tooltip is skipped here; ApplyLanguageChoice sets it.
    if (tip.id != IDC_HELP_BUTTON) Retip(Button(tip.id), tip.key);
  }
  SetButtonCaption(Button(IDC_RESET), "PROFILE_DEFAULT");
  SetButtonCaption(Button(IDOK), "PROFILE_OK");
  SetButtonCaption(Button(IDCANCEL), "PROFILE_CANCLE");
  SetButtonCaption(Button(IDC_APPLY), "PROFILE_APPLY");
}

void CCommandButtons::ApplyLanguageChoice() {
  Retip(Button(IDC_HELP_BUTTON), "MAIN_HELP_PROMPT");
  RefreshProfileCaption();
}

void CCommandButtons::RefreshProfileCaption() {
  const std::wstring caption = ToWide(store_.ProfileCaption());
  CPngButton& button = Button(IDC_PROFILE_NAME);
  SetWindowTextW(button, caption.c_str());
  // The tooltip is the "PROFILE_TIP" text followed directly by the caption.
  button.SetTooltipText(LoadText("PROFILE_TIP") + caption, true);
  // The caption is painted by the button, so it is invalidated to show the new text.
  button.Invalidate();
}

}  // namespace tavrel
