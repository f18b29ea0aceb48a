// Where a loaded module's file lies: the one way the Windows side finds the
// folder of the running program (or of a library) to reach the files beside it.
#pragma once
#include <windows.h>

#include <string>

namespace tavrel {

// Drive and folder of the module's file, with the trailing backslash; the
// running executable's when module is null. Empty when the system cannot say.
std::wstring ModuleFolder(HMODULE module = nullptr);
// The module's full file path (no length limit); empty when unknown.
std::wstring ModulePath(HMODULE module = nullptr);

}  // namespace tavrel
