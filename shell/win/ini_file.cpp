/*
 * Wraps the private-profile functions in three parts. There are single reads and writes by path.
 * IniSection reads a whole section in one call, parses its key=value lines and answers lookups
 * from memory. CIniFile keeps one path for a skinned dialog's reads and writes. Every read cuts
 * values to the caller's capacity.
 */
#include "shell/win/ini_file.h"

#include <algorithm>
#include <cwctype>
#include <vector>

namespace tavrel {

std::wstring ReadIniString(const std::wstring& path, const wchar_t* section, const wchar_t* key,
                           const wchar_t* defaultValue, std::size_t capacity) {
  if (capacity == 0) return std::wstring();
  std::vector<wchar_t> buffer(capacity, L'\0');
  const DWORD read = GetPrivateProfileStringW(section, key, defaultValue ? defaultValue : L"", buffer.data(),
                                              static_cast<DWORD>(capacity), path.c_str());
  // read counts the characters copied, without the terminator, so it is at most capacity - 1; a
  // null default reads as an empty string.
  return std::wstring(buffer.data(), read);
}

bool WriteIniString(const std::wstring& path, const wchar_t* section, const wchar_t* key, const wchar_t* value) {
  return WritePrivateProfileStringW(section, key, value, path.c_str()) != FALSE;
}

namespace {

std::wstring Trimmed(const wchar_t* begin, const wchar_t* end) {
  while (begin < end && iswspace(*begin)) ++begin;
  while (end > begin && iswspace(end[-1])) --end;
  return std::wstring(begin, end);
}

// The value as a single read gives it: one pair of enclosing quotes goes.
std::wstring Unquoted(std::wstring value) {
  const std::size_t n = value.size();
  // The quotes must match: 'abc' gives abc, while "abc' is kept as it is.
  if (n >= 2 && (value[0] == L'"' || value[0] == L'\'') && value[n - 1] == value[0]) return value.substr(1, n - 2);
  return value;
}

}  // namespace

IniSection::IniSection(const std::wstring& path, const wchar_t* section) {
  // The call fills the buffer with "key=value" strings; a full buffer
  // (size - 2 returned) may have cut the section short.
  std::vector<wchar_t> buffer(16384);
  DWORD read = 0;
  for (;;) {
    read = GetPrivateProfileSectionW(section, buffer.data(), static_cast<DWORD>(buffer.size()), path.c_str());
    // Each retry makes the buffer four times bigger: 16,384, 65,536, 262,144, 1,048,576, then
    // 4,194,304 characters, where the loop stops even if the section may still be cut.
    if (read + 2 < buffer.size() || buffer.size() >= (1u << 22)) break;
    buffer.assign(buffer.size() * 4, L'\0');
  }
  const wchar_t* line = buffer.data();
  const wchar_t* const end = buffer.data() + read;
  // Entries follow one another, each ended by a zero, and an empty string ends the list; lines
  // without '=' are skipped.
  while (line < end && *line) {
    const wchar_t* lineEnd = line + wcslen(line);
    const wchar_t* equals = std::find(line, lineEnd, L'=');
    if (equals != lineEnd) entries_.emplace_back(Trimmed(line, equals), Unquoted(Trimmed(equals + 1, lineEnd)));
    line = lineEnd + 1;
  }
}

std::wstring IniSection::Read(const wchar_t* key, const wchar_t* defaultValue, std::size_t capacity) const {
  if (capacity == 0) return std::wstring();
  for (const auto& [name, value] : entries_) {
    // The first key that matches, ignoring case, wins, just as a single read would find it.
    if (_wcsicmp(name.c_str(), key) == 0) return value.substr(0, capacity - 1);
  }
  return std::wstring(defaultValue ? defaultValue : L"").substr(0, capacity - 1);
}

void CIniFile::SetPath(const std::wstring& path) { path_ = path.substr(0, MAX_PATH - 1); }

std::unique_ptr<std::wstring> CIniFile::Read(const wchar_t* section, const wchar_t* key,
                                             const wchar_t* defaultValue) const {
  std::wstring value = ReadIniString(path_, section, key, defaultValue, 2048);
  // An empty value, and a missing key with an empty default, both come back as a null pointer.
  if (value.empty()) return nullptr;
  return std::make_unique<std::wstring>(std::move(value));
}

bool CIniFile::Write(const wchar_t* section, const wchar_t* key, const wchar_t* value) const {
  return WriteIniString(path_, section, key, value);
}

}  // namespace tavrel
