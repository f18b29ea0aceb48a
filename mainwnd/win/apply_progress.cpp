/*
 * Turns the progress picture's frames in one of two ways. When the window's thread stays free,
 * each kTimerApplyProgress tick runs OnTimer, which shows the next frame. When the work blocks the
 * window's thread, Begin(true) starts a painter thread that draws frames straight into the picture
 * until End signals stop_. frame_ and painting_ are shared atomics between the two threads.
 * ticksToShow_ and ticksToHide_ count timer ticks to delay showing the picture (BeginIfLasting)
 * and hiding it (End). A value of -1 means no count is running.
 */
#include "mainwnd/win/apply_progress.h"

#include <utility>

#include "shell/private_messages.h"
#include "shell/win/bitmap_copy.h"

namespace tavrel {
namespace {

constexpr int kFramePeriodMs = 50;
constexpr int kTicksShownAfterEnd = 2;
constexpr int kTicksBeforeShown = 2;

}  // namespace

ApplyProgress::ApplyProgress(HWND window, HWND picture, device::Clock& clock, std::wstring skinFolder)
    : window_(window), picture_(picture), clock_(clock), skinFolder_(std::move(skinFolder)) {}

ApplyProgress::~ApplyProgress() {
  // The painter thread is joined before the members it reads are destroyed.
  if (painter_.joinable()) {
    stop_.Signal();
    painter_.join();
  }
}

void ApplyProgress::LoadFrames() {
  for (size_t i = 0; i < frames_.size(); ++i) {
    // Frame i reads "jdt" followed by i + 1: index 0 is jdt1.bmp and index 9 is jdt10.bmp.
    const std::wstring path = skinFolder_ + L"jdt" + std::to_wstring(i + 1) + L".bmp";
    // A file that fails to load leaves a null handle, which ShowFrame sets and PaintFrames skips.
    frames_[i].Reset(static_cast<HBITMAP>(LoadImageW(nullptr, path.c_str(), IMAGE_BITMAP, 0, 0, LR_LOADFROMFILE)));
  }
  framesLoaded_ = true;
}

void ApplyProgress::ShowFrame(int frame) {
  if (!framesLoaded_) LoadFrames();
  SendMessageW(picture_, STM_SETIMAGE, IMAGE_BITMAP, reinterpret_cast<LPARAM>(frames_[frame].Get()));
}

void ApplyProgress::Begin(bool windowBlocked) {
  // A running painter is stopped and joined before a new one starts.
  if (painter_.joinable()) End();  // an Apply inside an Apply: one display at a time
  ticksToShow_ = -1;
  frame_ = 0;
  // ShowFrame(0) loads the frames on the UI thread, before any painter thread reads frames_.
  ShowFrame(0);
  ShowWindow(picture_, SW_SHOWNA);
  // UpdateWindow paints the first frame at once; a blocked thread would otherwise not paint it.
  UpdateWindow(picture_);
  ticksToHide_ = -1;
  SetTimer(window_, kTimerApplyProgress, kFramePeriodMs, nullptr);
  if (!windowBlocked) return;
  // stop_ is cleared so the new painter does not end at once on an earlier signal.
  stop_.Reset();
  // painting_ stops OnTimer from turning frames while the painter does.
  painting_ = true;
  painter_ = std::thread([this] { PaintFrames(); });
}

// Draws straight into the picture's device context: the window's own thread is
// busy uploading and cannot paint, and no message may wait on it.
void ApplyProgress::PaintFrames() {
  // Each timed-out wait of 50 ms draws one frame, and a signalled stop_ ends the loop. The next
  // index wraps: frame 9 is followed by 0.
  while (clock_.Wait(stop_, kFramePeriodMs) == device::WaitResult::kTimedOut) {
    const int frame = (frame_.load() + 1) % static_cast<int>(frames_.size());
    frame_ = frame;
    const HBITMAP bitmap = frames_[frame].Get();
    if (!bitmap) continue;
    CopyBitmap(WindowDc(picture_).Get(), bitmap, POINT{0, 0}, BitmapSize(bitmap));
  }
}

void ApplyProgress::BeginIfLasting() {
  if (Active()) {
    // A pending count is left alone; a display that is shown or hiding restarts, and Begin clears
    // any hide count.
    if (ticksToShow_ < 0) Begin(false);  // already showing: it goes on
    return;
  }
  ticksToHide_ = -1;
  // The trace for 2: the first tick lowers it to 1 and returns, and the second tick lowers it to 0
  // and shows the picture.
  ticksToShow_ = kTicksBeforeShown;
  SetTimer(window_, kTimerApplyProgress, kFramePeriodMs, nullptr);
}

bool ApplyProgress::Active() const {
  return ticksToShow_ >= 0 || (GetWindowLongW(picture_, GWL_STYLE) & WS_VISIBLE) != 0;
}

void ApplyProgress::End() {
  // The picture never showed, so ending only cancels the count and the timer.
  if (ticksToShow_ >= 0) {
    ticksToShow_ = -1;
    KillTimer(window_, kTimerApplyProgress);
    return;
  }
  if (painter_.joinable()) {
    stop_.Signal();
    painter_.join();
  }
  painting_ = false;
  // With 2, the next two ticks lower the count and turn frames, and the third tick hides the
  // picture and kills the timer.
  ticksToHide_ = kTicksShownAfterEnd;
}

void ApplyProgress::OnTimer() {
  // This returns while the count before showing is still above zero after being lowered.
  if (ticksToShow_ > 0 && --ticksToShow_ > 0) return;
  if (ticksToShow_ == 0) {
    ticksToShow_ = -1;
    frame_ = 0;
    ShowFrame(0);
    ShowWindow(picture_, SW_SHOWNA);
    return;
  }
  if (ticksToHide_ == 0) {
    KillTimer(window_, kTimerApplyProgress);
    ShowWindow(picture_, SW_HIDE);
    ticksToHide_ = -1;
    return;
  }
  if (ticksToHide_ > 0) --ticksToHide_;
  // While the painter thread runs, it turns the frames, and the timer only counts.
  if (!painting_) {
    const int frame = (frame_.load() + 1) % static_cast<int>(frames_.size());
    frame_ = frame;
    ShowFrame(frame);
  }
}

}  // namespace tavrel
