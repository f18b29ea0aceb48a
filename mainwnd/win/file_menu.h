// The menu button's menu: Restore and Backup of a profile file, the
// per-application profiles and the languages.
#pragma once
#include <windows.h>

#include "shell/win/language_tables.h"

namespace tavrel {
class CApplyCommand;
class ProfileStore;

class CFileMenu {
 public:
  // Restore runs as Apply's import job; Backup writes the record itself.
  CFileMenu(HWND window, ProfileStore& store, CApplyCommand& apply);

  // Shows the menu at the cursor; its choices come back as window commands.
  void Show();
  // Restore and Backup, each after the user chose its file.
  void Restore();
  void Backup();

 private:
  HWND window_;
  ProfileStore& store_;
  CApplyCommand& apply_;
  LanguageTextSource texts_;
};

}  // namespace tavrel
