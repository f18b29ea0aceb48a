// The platform's file dialogs for Restore and Backup: profile files ("tvp"),
// with the profile filter and the read-only box hidden.
#pragma once
#include <windows.h>

#include <optional>
#include <string>

namespace tavrel {

// The file the user chose to restore from; nothing when cancelled.
std::optional<std::wstring> ChooseFileToRestore(HWND owner);
// The file the user chose to back up to (an existing one only after the
// overwrite question); nothing when cancelled.
std::optional<std::wstring> ChooseFileForBackup(HWND owner);

}  // namespace tavrel
