/*
 * Resolves the program's paths once per process, on the first call, from the executable's path and
 * the user's local application-data folder, and creates the profile folder.
 */
#include "shell/win/app_paths.h"

#include <windows.h>
#include <shlobj.h>

#include "shell/win/module_folder.h"
#include "shell/win/win32_text.h"

namespace tavrel {

const ProgramPaths& GetProgramPaths() {
  // A function-local static is initialised only once, even when several threads make the first
  // call at the same time.
  static const ProgramPaths paths = [] {
    wchar_t appData[MAX_PATH] = {};
    SHGetFolderPathW(nullptr, CSIDL_LOCAL_APPDATA, nullptr, SHGFP_TYPE_CURRENT, appData);
    return MakeProgramPaths(ToU16(ModulePath()), ToU16(appData));
  }();
  return paths;
}

void CreateProfileFolder() { CreateDirectoryW(ToWide(GetProgramPaths().profileFolder).c_str(), nullptr); }

}  // namespace tavrel
