#include "mainwnd/win/about_dialog.h"

#include <shellapi.h>

#include "res/resource.h"
#include "shell/win/language_tables.h"

namespace tavrel {

CAboutDlg::CAboutDlg() : CDialog(IDD_ABOUTBOX, nullptr) {}

CAboutDlg* CAboutDlg::Instance() {
  static CAboutDlg about;
  return &about;
}

void CAboutDlg::Open(HWND owner, const CIniFile& mainSkin) {
  CAboutDlg* about = Instance();
  if (about->open_) return;
  auto link = mainSkin.Read(L"SCREEN", L"Link", L"https://tavrel.example.com/");
  about->link_ = link ? *link : L"https://tavrel.example.com/";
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
  SendLanguage(m_hWnd);
  return TRUE;
}

void CAboutDlg::ApplyLanguage() {
  SetWindowTextW(m_hWnd, LoadText("LANG_ABOUT_TITLE").c_str());
  SetItemText(IDC_ABOUT_LINE_2, LoadText("GUANYU_JIESHAO"));
  SetItemText(IDC_ABOUT_LINE_1, LoadText("GUANYU_BANQUAN"));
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
  return CDialog::OnMessage(message, wParam, lParam, result);
}

void CAboutDlg::Close() {
  open_ = false;
  HWND window = m_hWnd;
  EndDialog(IDOK);
  if (IsWindow(window)) ShowWindow(window, SW_HIDE);
}

}  // namespace tavrel
