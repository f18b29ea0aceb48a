/*
 * Asks the system for a module's file path with a buffer that grows until the name fits, then cuts
 * the path after its last slash or backslash.
 */
#include "shell/win/module_folder.h"

namespace tavrel {

std::wstring ModulePath(HMODULE module) {
  std::wstring path(MAX_PATH, L'\0');
  for (;;) {
    const DWORD length = GetModuleFileNameW(module, path.data(), static_cast<DWORD>(path.size()));
    if (length == 0) return std::wstring();
    // A length equal to the buffer size means the name was cut short.
    if (length < path.size()) {
      path.resize(length);
      return path;
    }
    path.resize(path.size() * 2);  // cut short: ask again with more room
  }
}

std::wstring ModuleFolder(HMODULE module) {
  const std::wstring path = ModulePath(module);
  const size_t slash = path.find_last_of(L"\\/");
  return slash == std::wstring::npos ? std::wstring() : path.substr(0, slash + 1);
}

}  // namespace tavrel
