// Starting a program from a Windows test: the one way tests start a process.
#pragma once
#include <windows.h>

#include <string>

namespace tavrel::test {

// Starts `commandLine` (the program's path first, quoted), in `folder` when
// given, with `startup`'s handles when it names them (they are then inherited).
// Under Wine on a busy machine a start now and then fails although the program
// is there; nothing ran then, so the start is tried again. False, with the
// system's error left in GetLastError, when every try failed.
bool StartProcess(std::wstring commandLine, PROCESS_INFORMATION& process, const wchar_t* folder = nullptr,
                  const STARTUPINFOW* startup = nullptr);

}  // namespace tavrel::test
