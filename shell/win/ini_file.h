// The program's one reader and writer of ini files (skin files, language files,
// the settings file). Every read has a capacity in characters, as the buffer it
// is read into: a longer value is cut to capacity - 1 characters.
#pragma once
#include <windows.h>

#include <cstddef>
#include <memory>
#include <string>
#include <utility>
#include <vector>

namespace tavrel {

// The value of `key` in `section` of the file at `path` (a full path), or
// defaultValue when the key or the file is missing.
std::wstring ReadIniString(const std::wstring& path, const wchar_t* section, const wchar_t* key,
                           const wchar_t* defaultValue, std::size_t capacity);
bool WriteIniString(const std::wstring& path, const wchar_t* section, const wchar_t* key, const wchar_t* value);

// One section of an ini file, read with one call and looked up as
// ReadIniString finds a key (case-insensitive, the first of equal keys, blanks
// around key and value and one pair of enclosing quotes dropped): for callers
// that read many keys of one section at once.
class IniSection {
 public:
  IniSection(const std::wstring& path, const wchar_t* section);
  // The value of `key` cut to capacity - 1 characters, or defaultValue when
  // the key is missing.
  std::wstring Read(const wchar_t* key, const wchar_t* defaultValue, std::size_t capacity) const;

 private:
  std::vector<std::pair<std::wstring, std::wstring>> entries_;
};

// One private-profile file: the skin reader of a skinned dialog.
class CIniFile {
 public:
  CIniFile() = default;
  explicit CIniFile(const std::wstring& path) { SetPath(path); }
  virtual ~CIniFile() = default;

  void SetPath(const std::wstring& path);  // kept up to 259 characters
  const std::wstring& Path() const { return path_; }

  // The value (up to 2,047 characters), or an empty pointer when it is empty.
  std::unique_ptr<std::wstring> Read(const wchar_t* section, const wchar_t* key, const wchar_t* defaultValue) const;
  bool Write(const wchar_t* section, const wchar_t* key, const wchar_t* value) const;

 private:
  std::wstring path_;
};

}  // namespace tavrel
