// The notification-area icon, its menu and the commands the menu runs.
#include "mainwnd/about_dialog.h"
#include "mainwnd/main_window.h"
#include "profile/profile_store.h"
#include "res/resource.h"
#include "shell/app_object.h"
#include "shell/language_tables.h"
#include "shell/win32_text.h"

namespace tavrel {
namespace {

// Shared icons are loaded once per size and never freed, so the icon changes of
// a long session do not pile up handles.
HICON LoadTrayIcon(int iconId) {
  return static_cast<HICON>(LoadImageW(CApplication::Get()->Instance(), MAKEINTRESOURCEW(iconId), IMAGE_ICON,
                                       GetSystemMetrics(SM_CXSMICON), GetSystemMetrics(SM_CYSMICON),
                                       LR_SHARED));
}

void RetitleItem(HMENU menu, UINT command, const char* textKey) {
  const std::wstring text = LoadText(textKey);
  ModifyMenuW(menu, command, MF_BYCOMMAND | MF_STRING, command, text.c_str());
}

}  // namespace

void CTavrelDlg::CreateTray() {
  std::lock_guard<std::mutex> lock(trayLock_);
  // The shell keeps at most 127 characters of a tooltip.
  std::wstring tooltip = LoadText("KEYBOARD_TRAY_DESC").substr(0, 127);
  currentTrayIcon_ = IDR_MAINFRAME;
  tray_.Create(m_hWnd, kTrayCallbackMessage, tooltip, LoadTrayIcon(IDR_MAINFRAME), kTrayIconId);
}

// mode 0: show iconId and remember it (0: show the remembered one);
// mode 1: show the signal icon without remembering it.
void CTavrelDlg::SetTrayIcon(int mode, int iconId) {
  std::lock_guard<std::mutex> lock(trayLock_);
  int shown;
  if (mode == 1) {
    shown = device::kIconSignal;
  } else if (iconId == 0) {
    shown = rememberedTrayIcon_;
  } else {
    shown = iconId;
    rememberedTrayIcon_ = iconId;
  }
  if (shown == currentTrayIcon_) return;
  currentTrayIcon_ = shown;
  tray_.SetIcon(LoadTrayIcon(shown));
}

void CTavrelDlg::OnTrayNotification(LPARAM mouseMessage) {
  switch (static_cast<UINT>(mouseMessage)) {
    case WM_RBUTTONUP:
      ShowTrayMenu();
      break;
    case WM_LBUTTONDBLCLK:
      SendMessageW(m_hWnd, WM_COMMAND, ID_TRAY_OPEN, 0);
      break;
    default:
      break;
  }
}

void CTavrelDlg::ShowTrayMenu() {
  HMENU menu = LoadMenuW(CApplication::Get()->Instance(), MAKEINTRESOURCEW(IDR_TRAY_MENU));
  if (!menu) return;
  HMENU popup = GetSubMenu(menu, 0);
  SetMenuDefaultItem(popup, 0, TRUE);
  RetitleItem(popup, ID_TRAY_OPEN, "MENU_11");
  RetitleItem(popup, ID_TRAY_ABOUT, "MENU_22");
  RetitleItem(popup, ID_TRAY_EXIT, "MENU_33");
  POINT cursor;
  GetCursorPos(&cursor);
  SetForegroundWindow(m_hWnd);
  TrackPopupMenu(popup, TPM_LEFTBUTTON, cursor.x, cursor.y, 0, m_hWnd, nullptr);
  // Lets the menu close when the user clicks elsewhere.
  PostMessageW(m_hWnd, WM_NULL, 0, 0);
  DestroyMenu(menu);
}

void CTavrelDlg::ShowAbout() {
  CAboutDlg::Open(m_hWnd, SkinReader());
}

void CTavrelDlg::CloseAbout() { CAboutDlg::CloseIfOpen(); }

void CTavrelDlg::ShowMessage(std::string_view, const std::u16string& text) {
  AppMessageBox(m_hWnd, ToWide(text), MB_OK);
}

bool CTavrelDlg::AskYesNo(std::string_view, const std::u16string& text) {
  return AppMessageBox(m_hWnd, ToWide(text), MB_YESNO | MB_DEFBUTTON2) == IDYES;
}

void CTavrelDlg::RunApply() { Apply(); }

void CTavrelDlg::Apply() {
  if (modified_ && store_ && store_->Apply() == 1) SetModified(false);
}

}  // namespace tavrel
