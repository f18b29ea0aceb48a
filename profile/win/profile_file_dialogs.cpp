#include "profile/win/profile_file_dialogs.h"

#include <commdlg.h>
#include <shlobj.h>

#include "shell/program_paths.h"
#include "shell/win/settings_store.h"
#include "shell/win/win32_text.h"

namespace tavrel {
namespace {

// "(*.tvp)|*.tvp|(*.*)|*.*||" in the form the dialogs take.
constexpr wchar_t kFilter[] = L"(*.tvp)\0*.tvp\0(*.*)\0*.*\0";
constexpr wchar_t kAllProfiles[] = L"*.tvp";

// `initialFolder` is where the dialog opens unless `initialName` has a folder.
std::optional<std::wstring> Choose(HWND owner, bool save, const std::wstring& initialName,
                                   const std::wstring& initialFolder = {}) {
  wchar_t file[MAX_PATH * 4] = L"";
  initialName.copy(file, std::size(file) - 1);
  OPENFILENAMEW dialog{};
  dialog.lStructSize = sizeof dialog;
  dialog.hwndOwner = owner;
  dialog.lpstrFilter = kFilter;
  dialog.nFilterIndex = 1;
  dialog.lpstrFile = file;
  dialog.lpstrInitialDir = initialFolder.empty() ? nullptr : initialFolder.c_str();
  dialog.nMaxFile = static_cast<DWORD>(std::size(file));
  dialog.lpstrDefExt = L"tvp";
  dialog.Flags = OFN_EXPLORER | OFN_HIDEREADONLY | OFN_PATHMUSTEXIST | OFN_NOCHANGEDIR;
  if (save) {
    dialog.Flags |= OFN_OVERWRITEPROMPT;
    if (!GetSaveFileNameW(&dialog)) return std::nullopt;
  } else {
    dialog.Flags |= OFN_FILEMUSTEXIST;
    if (!GetOpenFileNameW(&dialog)) return std::nullopt;
  }
  return std::wstring(file);
}

// Restore and Backup open where the user last took or put a profile file, at
// first in their Documents folder: the program's own folder is not theirs to
// write to.
std::wstring BackupStartFolder() {
  const std::wstring last = ReadBackupFolder();
  const DWORD attributes = last.empty() ? INVALID_FILE_ATTRIBUTES : GetFileAttributesW(last.c_str());
  if (attributes != INVALID_FILE_ATTRIBUTES && (attributes & FILE_ATTRIBUTE_DIRECTORY)) return last;
  wchar_t documents[MAX_PATH] = L"";
  SHGetFolderPathW(nullptr, CSIDL_PERSONAL, nullptr, SHGFP_TYPE_CURRENT, documents);
  return documents;
}

std::optional<std::wstring> ChooseBackupFile(HWND owner, bool save) {
  const auto path = Choose(owner, save, kAllProfiles, BackupStartFolder());
  if (path) WriteBackupFolder(ToWide(FolderOf(ToU16(*path))));
  return path;
}

}  // namespace

std::optional<std::wstring> ChooseFileToRestore(HWND owner) { return ChooseBackupFile(owner, false); }

std::optional<std::wstring> ChooseFileForBackup(HWND owner) { return ChooseBackupFile(owner, true); }

std::optional<std::wstring> ChooseNewProfileFile(HWND owner, const std::wstring& initialName) {
  return Choose(owner, true, initialName);
}

std::optional<std::wstring> ChooseExistingProfileFile(HWND owner, const std::wstring& initialName) {
  return Choose(owner, false, initialName);
}

}  // namespace tavrel
