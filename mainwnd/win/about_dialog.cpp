/*
 * Shows one modeless about box for the whole program. Instance holds a single static object. Open
 * creates its window with the owner and the skin's link address unless open_ says it is up. Close
 * ends the dialog, hides the window and clears open_, so the next Open creates it again.
 * OnInitDialog fills and underlines the link and calls SendLanguage; OnMessage answers the
 * language message with ApplyLanguage, colours the link, gives it a hand cursor and passes F1 to
 * the owner's Help command.
 */
#include "mainwnd/win/about_dialog.h"

#include <shellapi.h>

#include <vector>

#include "model/text_format.h"
#include "res/resource.h"
#include "shell/win/language_tables.h"
#include "shell/win/module_folder.h"
#include "shell/win/win32_text.h"

namespace tavrel {
namespace {

constexpr COLORREF kLinkColour = RGB(0, 0, 238);

// The program's version as its version resource gives it ("1.0.0"), the one
// the file's properties show; empty when it cannot be read.
std::wstring ProgramVersion() {
  // Without the module's path there is no file to read a version resource from.
  const std::wstring path = ModulePath();
  if (path.empty()) return L"";
  DWORD ignored = 0;
  // A size of 0 means the file has no version resource or it cannot be read.
  const DWORD size = GetFileVersionInfoSizeW(path.c_str(), &ignored);
  if (size == 0) return L"";
  std::vector<BYTE> data(size);
  VS_FIXEDFILEINFO* info = nullptr;
  UINT length = 0;
  // The root block "\\" gives the fixed file information; the length check turns away a block too
  // short to hold it.
  if (!GetFileVersionInfoW(path.c_str(), 0, size, data.data()) ||
      !VerQueryValueW(data.data(), L"\\", reinterpret_cast<void**>(&info), &length) || length < sizeof *info) {
    return L"";
  }
  // Only three of the four parts are used: dwFileVersionMS 0x00010002 and dwFileVersionLS
  // 0x00030004 give "1.2.3", and the low word of dwFileVersionLS is left out.
  return std::to_wstring(HIWORD(info->dwFileVersionMS)) + L"." + std::to_wstring(LOWORD(info->dwFileVersionMS)) + L"." +
         std::to_wstring(HIWORD(info->dwFileVersionLS));
}

}  // namespace

CAboutDlg::CAboutDlg() : CDialog(IDD_ABOUTBOX, nullptr) {}

CAboutDlg* CAboutDlg::Instance() {
  // A function-local static is built on the first call and lives until the program ends, so Open
  // and CloseIfOpen always act on the same box.
  static CAboutDlg about;
  return &about;
}

void CAboutDlg::Open(HWND owner, const CIniFile& mainSkin) {
  CAboutDlg* about = Instance();
  // A second Open while the box is up leaves it as it is and does not read the skin's link again.
  if (about->open_) return;
  auto link = mainSkin.Read(L"SCREEN", L"Link", L"https://tavrel.example.com/");
  // Read may give nothing, and then the fixed address is used.
  about->link_ = link ? *link : L"https://tavrel.example.com/";
  about->owner_ = owner;
  // When Create fails, open_ stays false, so a later Open tries again.
  if (!about->Create(owner)) return;
  about->open_ = true;
  ShowWindow(about->m_hWnd, SW_SHOW);
}

void CAboutDlg::CloseIfOpen() {
  CAboutDlg* about = Instance();
  if (about->open_) about->Close();
}

BOOL CAboutDlg::OnInitDialog() {
  SetItemText(IDC_ABOUT_LINK, link_);
  // The link's text is underlined, as links are.
  if (!linkFont_) {
    LOGFONTW font{};
    // The description is copied from the font the dialog uses, so only the underline differs.
    GetObjectW(reinterpret_cast<HFONT>(SendMessageW(m_hWnd, WM_GETFONT, 0, 0)), sizeof font, &font);
    font.lfUnderline = TRUE;
    linkFont_ = CreateFontIndirectW(&font);
  }
  // FALSE asks for no redraw, since the dialog is not shown until Open's ShowWindow.
  SendMessageW(GetDlgItem(IDC_ABOUT_LINK), WM_SETFONT, reinterpret_cast<WPARAM>(linkFont_), FALSE);
  SendLanguage(m_hWnd);
  return TRUE;
}

void CAboutDlg::ApplyLanguage() {
  SetWindowTextW(m_hWnd, LoadText("LANG_ABOUT_TITLE").c_str());
  SetItemText(IDC_ABOUT_LINE_2, LoadText("GUANYU_JIESHAO"));
  SetItemText(IDC_ABOUT_LINE_1, LoadText("GUANYU_BANQUAN"));
  // The version text is a format text with the program's version filled in; the version is empty
  // when it cannot be read.
  SetItemText(IDC_ABOUT_VERSION, ToWide(FormatText(ToU16(LoadText("ABOUT_VERSION")), ToU16(ProgramVersion()))));
  SetItemText(IDOK, LoadText("LANG_ABOUT_OK"));
}

bool CAboutDlg::OnCommand(WORD id, WORD notifyCode, HWND control) {
  if (id == IDC_ABOUT_LINK && notifyCode == STN_CLICKED) {
    ShellExecuteW(nullptr, L"open", link_.c_str(), nullptr, nullptr, SW_SHOWNORMAL);
    return true;
  }
  return CDialog::OnCommand(id, notifyCode, control);
}

bool CAboutDlg::OnMessage(UINT message, WPARAM wParam, LPARAM lParam, LRESULT& result) {
  if (IsLangMessage(message, wParam)) {
    ApplyLanguage();
    result = 0;
    return true;
  }
  const HWND link = GetDlgItem(IDC_ABOUT_LINK);
  switch (message) {
    case WM_CTLCOLORSTATIC:
      // Other static controls keep the dialog's default colours.
      if (reinterpret_cast<HWND>(lParam) != link) break;
      SetTextColor(reinterpret_cast<HDC>(wParam), kLinkColour);
      SetBkMode(reinterpret_cast<HDC>(wParam), TRANSPARENT);
      // GetSysColorBrush gives a shared system brush that is not freed by the caller.
      result = reinterpret_cast<LRESULT>(GetSysColorBrush(COLOR_BTNFACE));
      return true;
    case WM_SETCURSOR:
      // For WM_SETCURSOR, wParam is the window under the cursor.
      if (reinterpret_cast<HWND>(wParam) != link) break;
      SetCursor(LoadCursorW(nullptr, IDC_HAND));
      // TRUE tells the system the cursor is set, so it is not reset to the arrow.
      result = TRUE;
      return true;
    case WM_HELP:
      Help();
      result = TRUE;
      return true;
    default: break;
  }
  return CDialog::OnMessage(message, wParam, lParam, result);
}

// The manual is the main window's to open: one Help command for both windows.
void CAboutDlg::Help() {
  // Without an owner, F1 does nothing.
  if (owner_) SendMessageW(owner_, WM_COMMAND, IDC_HELP_BUTTON, 0);
}

void CAboutDlg::Close() {
  open_ = false;
  // The handle is taken first, so the hide below reaches the same window whatever EndDialog leaves
  // in m_hWnd.
  HWND window = m_hWnd;
  EndDialog(IDOK);
  if (IsWindow(window)) ShowWindow(window, SW_HIDE);
}

}  // namespace tavrel
