/*
 * Tasks reach the window's thread as heap-held std::function boxes: the pointer rides in lParam of
 * kMsgWindowTask, tagged by kTagTask, and RunWindowTask takes the box back, runs it and frees it.
 */
#include "mainwnd/win/window_tasks.h"

#include <memory>

#include "shell/private_messages.h"

namespace tavrel {

bool PostWindowTask(HWND window, WindowTask task) {
  auto carried = std::make_unique<WindowTask>(std::move(task));
  if (!PostMessageW(window, kMsgWindowTask, kTagTask, reinterpret_cast<LPARAM>(carried.get()))) return false;
  carried.release();  // the window's thread owns it now
  return true;
}

bool SendWindowTask(HWND window, WindowTask task) {
  auto carried = std::make_unique<WindowTask>(std::move(task));
  // Checked before release, so on a gone window the unique_ptr still frees the box.
  if (!IsWindow(window)) return false;
  SendMessageW(window, kMsgWindowTask, kTagTask, reinterpret_cast<LPARAM>(carried.release()));
  return true;
}

bool RunWindowTask(UINT message, WPARAM wParam, LPARAM lParam) {
  if (message != kMsgWindowTask || static_cast<uint32_t>(wParam) != kTagTask || lParam == 0) return false;
  std::unique_ptr<WindowTask> task(reinterpret_cast<WindowTask*>(lParam));
  (*task)();
  return true;
}

}  // namespace tavrel
