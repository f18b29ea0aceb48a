/*
 * Implements the auto-reset event on a mutex and condition variable, and the real-time clock that
 * sleeps and waits on such events; TheSystemClock returns one shared instance.
 */
#include "device/clock.h"

#include <chrono>
#include <thread>

namespace tavrel::device {

void AutoResetEvent::Signal() {
  {
    std::lock_guard<std::mutex> hold(lock_);
    signalled_ = true;
  }
  changed_.notify_one();
}

void AutoResetEvent::Reset() {
  std::lock_guard<std::mutex> hold(lock_);
  signalled_ = false;
}

bool AutoResetEvent::WaitFor(int timeoutMs) {
  std::unique_lock<std::mutex> hold(lock_);
  // The predicate covers spurious wakeups and a Signal that arrived before the wait; clearing the
  // flag afterwards is what makes one wait consume one signal.
  if (!changed_.wait_for(hold, std::chrono::milliseconds(timeoutMs), [this] { return signalled_; })) return false;
  signalled_ = false;
  return true;
}

void SystemClock::SleepMs(int ms) { std::this_thread::sleep_for(std::chrono::milliseconds(ms)); }

WaitResult SystemClock::Wait(AutoResetEvent& event, int timeoutMs) {
  return event.WaitFor(timeoutMs) ? WaitResult::kSignalled : WaitResult::kTimedOut;
}

SystemClock& TheSystemClock() {
  static SystemClock clock;
  return clock;
}

}  // namespace tavrel::device
