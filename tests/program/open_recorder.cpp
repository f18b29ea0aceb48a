// Stands in for the browser in the program tests: the shell's "open" of a web
// address or an .html file starts it as `open_recorder RECORD TARGET`, and it
// appends its whole command line and the folder it runs in (UTF-8) to the
// file RECORD: an .html file is opened by name in its folder.
#include <windows.h>

#include <cstdio>
#include <string>

int wmain(int argc, wchar_t** argv) {
  if (argc < 2) return 1;
  const wchar_t* record = argv[1];
  wchar_t folder[MAX_PATH] = L"";
  GetCurrentDirectoryW(MAX_PATH, folder);
  const std::wstring line = std::wstring(GetCommandLineW()) + L" in " + folder;
  std::string utf8(WideCharToMultiByte(CP_UTF8, 0, line.c_str(), -1, nullptr, 0, nullptr, nullptr), '\0');
  WideCharToMultiByte(CP_UTF8, 0, line.c_str(), -1, utf8.data(), static_cast<int>(utf8.size()), nullptr, nullptr);
  FILE* out = _wfopen(record, L"ab");
  if (!out) return 2;
  std::fprintf(out, "%s\n", utf8.c_str());
  std::fclose(out);
  return 0;
}
