// Work handed to the main window's thread from any thread: posted (the caller
// goes on) or sent (the caller waits until it ran).
#pragma once
#include <windows.h>

#include <functional>

namespace tavrel {

using WindowTask = std::function<void()>;

// False when the window is gone; the task is then dropped.
bool PostWindowTask(HWND window, WindowTask task);
// Runs the task on the window's thread and returns after it ran. The window's
// thread must not be waiting for the caller.
bool SendWindowTask(HWND window, WindowTask task);
// The window procedure's part: runs the task a message carries. False for any
// other message.
bool RunWindowTask(UINT message, WPARAM wParam, LPARAM lParam);

}  // namespace tavrel
