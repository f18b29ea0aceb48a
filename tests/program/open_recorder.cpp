// Stands in for the browser in the program tests: the shell's "open" of a web
// address or an .html file starts it as `open_recorder RECORD TARGET`, and it
// appends its whole command line (UTF-8) to the file RECORD.
#include <windows.h>

#include <cstdio>
#include <string>

int wmain(int argc, wchar_t** argv) {
  if (argc < 2) return 1;
  const wchar_t* record = argv[1];
  const wchar_t* line = GetCommandLineW();
  std::string utf8(WideCharToMultiByte(CP_UTF8, 0, line, -1, nullptr, 0, nullptr, nullptr), '\0');
  WideCharToMultiByte(CP_UTF8, 0, line, -1, utf8.data(), static_cast<int>(utf8.size()), nullptr, nullptr);
  FILE* out = _wfopen(record, L"ab");
  if (!out) return 2;
  std::fprintf(out, "%s\n", utf8.c_str());
  std::fclose(out);
  return 0;
}
