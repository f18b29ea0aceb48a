// The about box: one per program, modeless, opened from the tray menu and the
// system menu. Its web address is drawn and works as a link; F1 opens the
// manual through the owner's Help command.
#pragma once
#include <windows.h>

#include "shell/win/win32_dialog.h"
#include "shell/win/ini_file.h"

namespace tavrel {

class CAboutDlg : public CDialog {
 public:
  // Opens the box unless it is open already; its link shows the skin's "Link".
  static void Open(HWND owner, const CIniFile& mainSkin);
  static void CloseIfOpen();
  static CAboutDlg* Instance();

 protected:
  BOOL OnInitDialog() override;
  void OnOK() override { Close(); }
  void OnCancel() override { Close(); }
  bool OnCommand(WORD id, WORD notifyCode, HWND control) override;
  bool OnMessage(UINT message, WPARAM wParam, LPARAM lParam, LRESULT& result) override;

 private:
  CAboutDlg();
  void Close();
  void ApplyLanguage();
  void Help();

  std::wstring link_;
  HWND owner_ = nullptr;
  HFONT linkFont_ = nullptr;
  bool open_ = false;
};

}  // namespace tavrel
