/*
 * Reads and writes single values of one private-profile file through the Windows profile
 * functions, with the stored path used for every call.
 */
#include "skinui/ini_file.h"

namespace tavrel {

void CIniFile::SetPath(const std::wstring& path) { path_ = path.substr(0, MAX_PATH - 1); }

std::unique_ptr<std::wstring> CIniFile::Read(const wchar_t* section, const wchar_t* key,
                                             const wchar_t* defaultValue) const {
  wchar_t buffer[2048] = {};
  const DWORD read = GetPrivateProfileStringW(section, key, defaultValue ? defaultValue : L"",
                                              buffer, 2048, path_.c_str());
  // An empty value and a missing key with an empty default both come back as null.
  if (read == 0) return nullptr;
  return std::make_unique<std::wstring>(buffer, read);
}

bool CIniFile::Write(const wchar_t* section, const wchar_t* key, const wchar_t* value) const {
  return WritePrivateProfileStringW(section, key, value, path_.c_str()) != FALSE;
}

}  // namespace tavrel
