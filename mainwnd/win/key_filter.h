// Keys the main window swallows before the dialog manager sees them: Enter and
// Escape, and the arrow keys while the mode list has the focus.
#pragma once
#include <windows.h>

namespace tavrel {

bool SwallowsKey(const MSG& message, HWND modeList);

}  // namespace tavrel
