// One private-profile file: the skin reader of a skinned dialog.
#pragma once
#include <windows.h>

#include <memory>
#include <string>

namespace tavrel {

class CIniFile {
 public:
  CIniFile() = default;
  explicit CIniFile(const std::wstring& path) { SetPath(path); }
  virtual ~CIniFile() = default;

  void SetPath(const std::wstring& path);  // kept up to 259 characters
  const std::wstring& Path() const { return path_; }

  // The value (up to 2,047 characters), or an empty pointer when it is empty.
  std::unique_ptr<std::wstring> Read(const wchar_t* section, const wchar_t* key,
                                     const wchar_t* defaultValue) const;
  bool Write(const wchar_t* section, const wchar_t* key, const wchar_t* value) const;

 private:
  std::wstring path_;
};

}  // namespace tavrel
