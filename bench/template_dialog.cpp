// The start-up floor of the main window: a program that only makes the main
// window's dialog template (read from Tavrel.exe beside it, with all its
// controls and their ids) and shows it, with a dialog procedure that does
// nothing. The start-up bench times it beside Tavrel.exe.
#include <windows.h>
#include <commctrl.h>

#include <string>

#include "closing_dialog.h"
#include "res/resource.h"
#include "shell/win/module_folder.h"

int WINAPI wWinMain(HINSTANCE, HINSTANCE, PWSTR, int) {
  // The template's sliders are a common control, as in the program.
  INITCOMMONCONTROLSEX controls{sizeof controls, ICC_WIN95_CLASSES | ICC_STANDARD_CLASSES};
  InitCommonControlsEx(&controls);
  const std::wstring program = tavrel::ModuleFolder() + L"Tavrel.exe";
  HMODULE resources = LoadLibraryExW(program.c_str(), nullptr, LOAD_LIBRARY_AS_DATAFILE);
  if (!resources) return 2;
  HRSRC found = FindResourceW(resources, MAKEINTRESOURCEW(IDD_TAVREL_DIALOG), RT_DIALOG);
  HGLOBAL loaded = found ? LoadResource(resources, found) : nullptr;
  const auto* dialog = loaded ? static_cast<const DLGTEMPLATE*>(LockResource(loaded)) : nullptr;
  if (!dialog) return 3;
  return static_cast<int>(DialogBoxIndirectParamW(GetModuleHandleW(nullptr), dialog, nullptr, ClosingDialogProc, 0));
}
