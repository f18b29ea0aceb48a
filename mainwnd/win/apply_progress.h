// The progress picture: ten frames shown in turn in picture IDC_PROGRESS while
// the keyboard is busy (Apply's save and upload, and the other keyboard jobs).
// The window's timer kTimerApplyProgress turns them; when the work runs on the
// window's own thread a painter thread keeps them turning meanwhile.
#pragma once
#include <windows.h>

#include <array>
#include <atomic>
#include <string>
#include <thread>

#include "device/clock.h"
#include "shell/win/win32_handles.h"

namespace tavrel {

class ApplyProgress {
 public:
  // The frames are "jdt1.bmp" … "jdt10.bmp" of the skin folder, read when the
  // picture first shows (under Wine reading them took some 10 ms of the
  // window's start); a missing frame stays blank.
  ApplyProgress(HWND window, HWND picture, device::Clock& clock, std::wstring skinFolder);
  ~ApplyProgress();
  ApplyProgress(const ApplyProgress&) = delete;
  ApplyProgress& operator=(const ApplyProgress&) = delete;

  // Shows the picture and starts the frames turning (user-interface thread);
  // windowBlocked: the work runs on this thread, so a painter thread turns them.
  void Begin(bool windowBlocked);
  // As Begin(false), but the picture shows only once the work has lasted two
  // timer ticks (100 ms): a short job leaves nothing flickering behind.
  void BeginIfLasting();
  // Stops the painter; the picture goes two timer ticks (100 ms) later, or
  // at once when it had not shown yet.
  void End();
  // The picture shows, or will once the work has lasted.
  bool Active() const;
  // kTimerApplyProgress: the next frame, or the end of the display.
  void OnTimer();

 private:
  void PaintFrames();
  void LoadFrames();
  // User-interface thread; reads the frames the first time.
  void ShowFrame(int frame);

  HWND window_;
  HWND picture_;
  device::Clock& clock_;
  std::wstring skinFolder_;
  bool framesLoaded_ = false;
  std::array<GdiObject<HBITMAP>, 10> frames_;
  std::atomic<int> frame_{0};
  std::thread painter_;
  device::AutoResetEvent stop_;
  std::atomic<bool> painting_{false};
  int ticksToHide_ = -1;  // counting down after End
  int ticksToShow_ = -1;  // counting down after BeginIfLasting
};

}  // namespace tavrel
