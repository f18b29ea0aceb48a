// Helpers of the shell's Windows tests: per-test registry keys, files in a
// private folder, and an application object.
#pragma once
#include <windows.h>

#include <string>

#include "shell/win/app_object.h"

namespace tavrel::test {

class TestApp : public CApplication {
 public:
  bool InitInstance() override { return false; }
};

// A folder of its own under %TEMP%, removed with its files at the end.
class TempFolder {
 public:
  explicit TempFolder(const std::wstring& name);
  ~TempFolder();
  const std::wstring& Path() const { return path_; }  // with trailing separator
  std::wstring File(const std::wstring& name) const { return path_ + name; }
  // Writes UTF-16LE with a BOM, as the language files are stored.
  void WriteUtf16(const std::wstring& name, const std::wstring& text) const;
  void WriteText(const std::wstring& name, const std::string& ascii) const;

 private:
  std::wstring path_;
};

// Raw registry reads, to check what the program stored.
bool ReadRegistryString(const std::wstring& keyPath, const wchar_t* name, std::wstring& value);
bool ReadRegistryDword(const std::wstring& keyPath, const wchar_t* name, DWORD& value, DWORD& type);
void DeleteRegistryTree(const std::wstring& keyPath);

}  // namespace tavrel::test
