// Which program a top-level window belongs to, as the rules name programs.
#pragma once
#include <windows.h>

#include <string>
#include <vector>

namespace tavrel {

// The file name of the executable of the window's process; empty when the
// process cannot be asked (gone, or of another user).
std::u16string ProgramOfWindow(HWND window);
DWORD ProcessOfWindow(HWND window);
// The window's title, read without sending the window a message (a hung
// program's window does not hold the caller up).
std::u16string TitleOfWindow(HWND window);
// The programs that show a visible, titled top-level window, sorted, each
// once, without the calling process: what a user can pick a rule's program
// from.
std::vector<std::u16string> ProgramsWithWindows();

}  // namespace tavrel
