/*
 * Implements the Windows test helpers. TempFolder makes a uniquely named folder under the temp
 * path, writes files into it, and deletes it with its contents when destroyed. The registry
 * helpers read raw values and delete trees under HKEY_CURRENT_USER, so tests can check what the
 * program stored without going through its own readers.
 */
#include "win_test_support.h"

#include "shell/win/win32_handles.h"

#include <shellapi.h>

namespace tavrel::test {

// The process id and a static counter together keep folders apart across processes and across
// several TempFolder objects in one process; path_ ends with a separator so File can append a
// name.
TempFolder::TempFolder(const std::wstring& name) {
  static int counter = 0;
  wchar_t temp[MAX_PATH] = {};
  GetTempPathW(MAX_PATH, temp);
  path_ = std::wstring(temp) + name + L"-" + std::to_wstring(GetCurrentProcessId()) + L"-" +
          std::to_wstring(++counter) + L"\\";
  CreateDirectoryW(path_.c_str(), nullptr);
}

TempFolder::~TempFolder() {
  // The trailing separator is dropped and an extra null is added, because SHFileOperationW takes a
  // double-null-terminated list in pFrom.
  std::wstring from = path_.substr(0, path_.size() - 1);
  from.push_back(L'\0');  // double terminated for the shell
  SHFILEOPSTRUCTW op{};
  op.wFunc = FO_DELETE;
  op.pFrom = from.c_str();
  op.fFlags = FOF_NO_UI;
  // FO_DELETE removes the folder together with its files; FOF_NO_UI keeps it from showing any
  // dialog.
  SHFileOperationW(&op);
}

void TempFolder::WriteUtf16(const std::wstring& name, const std::wstring& text) const {
  const FileHandle file(
      CreateFileW((path_ + name).c_str(), GENERIC_WRITE, 0, nullptr, CREATE_ALWAYS, FILE_ATTRIBUTE_NORMAL, nullptr));
  // The 0xFEFF mark goes first, as two bytes in the machine's little-endian order, marking the
  // file as UTF-16LE; CREATE_ALWAYS replaces any earlier file.
  const wchar_t bom = 0xFEFF;
  DWORD written = 0;
  WriteFile(file.Get(), &bom, sizeof bom, &written, nullptr);
  WriteFile(file.Get(), text.data(), static_cast<DWORD>(text.size() * sizeof(wchar_t)), &written, nullptr);
}

void TempFolder::WriteText(const std::wstring& name, const std::string& ascii) const {
  const FileHandle file(
      CreateFileW((path_ + name).c_str(), GENERIC_WRITE, 0, nullptr, CREATE_ALWAYS, FILE_ATTRIBUTE_NORMAL, nullptr));
  DWORD written = 0;
  // The bytes are written as given, with no byte order mark.
  WriteFile(file.Get(), ascii.data(), static_cast<DWORD>(ascii.size()), &written, nullptr);
}

bool ReadRegistryString(const std::wstring& keyPath, const wchar_t* name, std::wstring& value) {
  wchar_t buffer[1024] = {};
  DWORD bytes = sizeof buffer;
  // RRF_RT_REG_SZ makes a value of any other type fail; on failure value keeps whatever the caller
  // put in it.
  if (RegGetValueW(HKEY_CURRENT_USER, keyPath.c_str(), name, RRF_RT_REG_SZ, nullptr, buffer, &bytes) != ERROR_SUCCESS) {
    return false;
  }
  value = buffer;
  return true;
}

// Returns the stored type as well, so a test can check that a value was rewritten as REG_DWORD;
// the size limit of one DWORD makes larger data fail.
bool ReadRegistryDword(const std::wstring& keyPath, const wchar_t* name, DWORD& value, DWORD& type) {
  RegistryKey key;
  if (RegOpenKeyExW(HKEY_CURRENT_USER, keyPath.c_str(), 0, KEY_READ, key.Receive()) != ERROR_SUCCESS) {
    return false;
  }
  DWORD size = sizeof value;
  return RegQueryValueExW(key.Get(), name, nullptr, &type, reinterpret_cast<BYTE*>(&value), &size) == ERROR_SUCCESS;
}

void DeleteRegistryTree(const std::wstring& keyPath) {
  // Results of both calls are ignored, so a tree that is already gone is not an error.
  RegDeleteTreeW(HKEY_CURRENT_USER, keyPath.c_str());
  RegDeleteKeyW(HKEY_CURRENT_USER, keyPath.c_str());
}

}  // namespace tavrel::test
