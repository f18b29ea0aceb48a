/*
 * Shows the menu button's popup and runs two of its choices. Show loads the menu resource each
 * time, gives the items their language texts, adds the languages and tracks it at the cursor. The
 * chosen command goes to the window, which calls Restore or Backup here. Restore goes through the
 * Apply command's import job, while Backup exports from the store on the calling thread.
 */
#include "mainwnd/win/file_menu.h"

#include "mainwnd/win/apply_command.h"
#include "mainwnd/win/language_menu.h"
#include "model/text_format.h"
#include "profile/profile_store.h"
#include "profile/win/profile_file_dialogs.h"
#include "res/resource.h"
#include "shell/win/app_object.h"
#include "shell/win/win32_text.h"

namespace tavrel {
namespace {

// Restore, Backup, Application profiles, a separator, then the languages.
constexpr UINT kLanguageMenuPosition = 4;

}  // namespace

CFileMenu::CFileMenu(HWND window, ProfileStore& store, CApplyCommand& apply)
    : window_(window), store_(store), apply_(apply) {}

void CFileMenu::Show() {
  // A fresh menu is loaded every time and destroyed after tracking, so titles and languages never
  // carry over.
  HMENU menu = LoadMenuW(CApplication::Get()->Instance(), MAKEINTRESOURCEW(IDR_FILE_MENU));
  if (!menu) return;
  HMENU popup = GetSubMenu(menu, 0);
  RetitleMenuItem(popup, ID_FILE_RESTORE, "MENU_1");
  RetitleMenuItem(popup, ID_FILE_BACKUP, "MENU_2");
  RetitleMenuItem(popup, ID_APP_PROFILES, "MENU_APP_PROFILES");
  PrepareLanguageMenu(popup, kLanguageMenuPosition);
  POINT cursor;
  GetCursorPos(&cursor);
  // Without TPM_RETURNCMD, the chosen item arrives at window_ as a WM_COMMAND.
  TrackPopupMenu(popup, TPM_LEFTBUTTON, cursor.x, cursor.y, 0, window_, nullptr);
  DestroyMenu(menu);
}

void CFileMenu::Restore() {
  // A cancelled file choice does nothing.
  if (const auto path = ChooseFileToRestore(window_)) apply_.RestoreFile(*path);
}

void CFileMenu::Backup() {
  const auto path = ChooseFileForBackup(window_);
  if (!path) return;
  // The export runs on this thread before returning; only a failure is reported, with the path
  // filled into the text.
  if (!store_.Export(Utf8FromUtf16(ToU16(*path)))) {
    AppMessageBox(window_, ToWide(FormatText(texts_.Text("MAIN_BACKUP_FAILED"), ToU16(*path))), MB_OK | MB_ICONWARNING,
                  BoxCaption::kAppTitle);
  }
}

}  // namespace tavrel
