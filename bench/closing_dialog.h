// The dialog procedure of the start-up floor programs: the dialog does nothing
// but close when asked.
#pragma once
#include <windows.h>

inline INT_PTR CALLBACK ClosingDialogProc(HWND dialog, UINT message, WPARAM, LPARAM) {
  if (message == WM_CLOSE) {
    EndDialog(dialog, 0);
    return TRUE;
  }
  return message == WM_INITDIALOG;
}
