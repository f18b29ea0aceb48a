#include "shell/win/ini_file.h"

#include <vector>

namespace tavrel {

std::wstring ReadIniString(const std::wstring& path, const wchar_t* section, const wchar_t* key,
                           const wchar_t* defaultValue, std::size_t capacity) {
  if (capacity == 0) return std::wstring();
  std::vector<wchar_t> buffer(capacity, L'\0');
  const DWORD read = GetPrivateProfileStringW(section, key, defaultValue ? defaultValue : L"", buffer.data(),
                                              static_cast<DWORD>(capacity), path.c_str());
  return std::wstring(buffer.data(), read);
}

bool WriteIniString(const std::wstring& path, const wchar_t* section, const wchar_t* key,
                    const wchar_t* value) {
  return WritePrivateProfileStringW(section, key, value, path.c_str()) != FALSE;
}

void CIniFile::SetPath(const std::wstring& path) { path_ = path.substr(0, MAX_PATH - 1); }

std::unique_ptr<std::wstring> CIniFile::Read(const wchar_t* section, const wchar_t* key,
                                             const wchar_t* defaultValue) const {
  std::wstring value = ReadIniString(path_, section, key, defaultValue, 2048);
  if (value.empty()) return nullptr;
  return std::make_unique<std::wstring>(std::move(value));
}

bool CIniFile::Write(const wchar_t* section, const wchar_t* key, const wchar_t* value) const {
  return WriteIniString(path_, section, key, value);
}

}  // namespace tavrel
