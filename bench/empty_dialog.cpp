// The start-up floor: the smallest dialog program, shown as soon as it starts.
// The start-up bench times it beside Tavrel.exe in the same Wine prefix.
#include <windows.h>

#include "closing_dialog.h"

int WINAPI wWinMain(HINSTANCE instance, HINSTANCE, PWSTR, int) {
  // A template in memory: no menu, the standard class, an empty title.
  struct {
    DLGTEMPLATE dialog;
    WORD menu, windowClass, title;
  } empty{};
  empty.dialog.style = WS_POPUP | WS_CAPTION | WS_SYSMENU | WS_VISIBLE | DS_CENTER;
  empty.dialog.cx = 200;
  empty.dialog.cy = 120;
  return static_cast<int>(DialogBoxIndirectW(instance, &empty.dialog, nullptr, ClosingDialogProc));
}
