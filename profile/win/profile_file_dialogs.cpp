#include "profile/win/profile_file_dialogs.h"

#include <commdlg.h>

namespace tavrel {
namespace {

// "(*.tvp)|*.tvp|(*.*)|*.*||" in the form the dialogs take.
constexpr wchar_t kFilter[] = L"(*.tvp)\0*.tvp\0(*.*)\0*.*\0";
constexpr wchar_t kAllProfiles[] = L"*.tvp";

std::optional<std::wstring> Choose(HWND owner, bool save, const std::wstring& initialName) {
  wchar_t file[MAX_PATH * 4] = L"";
  initialName.copy(file, std::size(file) - 1);
  OPENFILENAMEW dialog{};
  dialog.lStructSize = sizeof dialog;
  dialog.hwndOwner = owner;
  dialog.lpstrFilter = kFilter;
  dialog.nFilterIndex = 1;
  dialog.lpstrFile = file;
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

}  // namespace

std::optional<std::wstring> ChooseFileToRestore(HWND owner) { return Choose(owner, false, kAllProfiles); }

std::optional<std::wstring> ChooseFileForBackup(HWND owner) { return Choose(owner, true, kAllProfiles); }

std::optional<std::wstring> ChooseNewProfileFile(HWND owner, const std::wstring& initialName) {
  return Choose(owner, true, initialName);
}

std::optional<std::wstring> ChooseExistingProfileFile(HWND owner, const std::wstring& initialName) {
  return Choose(owner, false, initialName);
}

}  // namespace tavrel
