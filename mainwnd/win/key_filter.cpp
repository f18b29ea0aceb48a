/*
 * Tells the main window's message loop which key messages to drop: Enter and Escape in every case,
 * and arrows only while modeList has the focus.
 */
#include "mainwnd/win/key_filter.h"

namespace tavrel {
namespace {

bool IsArrowKey(WPARAM key) { return key == VK_LEFT || key == VK_RIGHT || key == VK_UP || key == VK_DOWN; }

}  // namespace

bool SwallowsKey(const MSG& message, HWND modeList) {
  // Only key down and key up are filtered; WM_CHAR and other messages pass.
  if (message.message != WM_KEYDOWN && message.message != WM_KEYUP) return false;
  if (message.wParam == VK_RETURN || message.wParam == VK_ESCAPE) return true;
  return IsArrowKey(message.wParam) && GetFocus() == modeList;
}

}  // namespace tavrel
