// The platform's file dialogs for profile files ("tvp"), with the profile
// filter and the read-only box hidden: Restore and Backup of the main window,
// and the profile dialog's new and existing files.
#pragma once
#include <windows.h>

#include <optional>
#include <string>

namespace tavrel {

// Restore's and Backup's dialogs open in the folder of the file last restored
// or backed up (remembered in the settings), at first in the user's Documents.
// The file the user chose to restore from; nothing when cancelled.
std::optional<std::wstring> ChooseFileToRestore(HWND owner);
// The file the user chose to back up to (an existing one only after the
// overwrite question); nothing when cancelled.
std::optional<std::wstring> ChooseFileForBackup(HWND owner);

// The same two dialogs for the profile dialog, whose file-name box starts with
// `initialName` (a folder in it is where the dialog opens).
std::optional<std::wstring> ChooseNewProfileFile(HWND owner, const std::wstring& initialName);
std::optional<std::wstring> ChooseExistingProfileFile(HWND owner, const std::wstring& initialName);

}  // namespace tavrel
