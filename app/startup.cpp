#include "app/startup.h"

#include <commctrl.h>
#include <shellapi.h>

#include <memory>
#include <vector>

#include "mainwnd/win/main_window.h"
#include "model/program_state.h"
#include "shell/win/app_paths.h"
#include "shell/win/settings_store.h"

namespace tavrel {
namespace {

std::vector<std::wstring> ArgumentsAfterProgramName() {
  std::vector<std::wstring> arguments;
  int count = 0;
  if (LPWSTR* argv = CommandLineToArgvW(GetCommandLineW(), &count)) {
    for (int i = 1; i < count; ++i) arguments.emplace_back(argv[i]);
    LocalFree(argv);
  }
  return arguments;
}

}  // namespace

bool CTavrelApp::InitInstance() {
  INITCOMMONCONTROLSEX controls{sizeof controls, ICC_WIN95_CLASSES | ICC_STANDARD_CLASSES};
  InitCommonControlsEx(&controls);
  SetRegistryKey(kAppRegistryKey);

  const ProgramPaths& paths = GetProgramPaths();
  OpenSettingsKey();

  // The profile and upload locks live in the program state; they outlast the window.
  auto state = std::make_unique<ProgramState>();
  {
    CTavrelDlg window(*state, paths, ArgumentsAfterProgramName());
    // Its background and outline decode on a worker while its controls are created.
    window.PrefetchPictures();
    window.DoModal();
  }
  state.reset();
  InvalidateRect(nullptr, nullptr, TRUE);
  return false;
}

}  // namespace tavrel
