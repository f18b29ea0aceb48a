// Time seam of the device link: every sleep and every timed wait goes through a
// Clock, so tests run the 1,000 ms timeouts and 1,001 ms takeovers in virtual time.
#pragma once
#include <condition_variable>
#include <mutex>

namespace tavrel::device {

// Auto-reset event: one Wait consumes one Signal.
class AutoResetEvent {
 public:
  void Signal();
  void Reset();
  // True when signalled within timeoutMs (the signal is consumed).
  bool WaitFor(int timeoutMs);

 private:
  std::mutex lock_;
  std::condition_variable changed_;
  bool signalled_ = false;
};

enum class WaitResult { kSignalled, kTimedOut, kFailed };

class Clock {
 public:
  virtual ~Clock() = default;
  virtual void SleepMs(int ms) = 0;
  virtual WaitResult Wait(AutoResetEvent& event, int timeoutMs) = 0;
};

// Real time.
class SystemClock final : public Clock {
 public:
  void SleepMs(int ms) override;
  WaitResult Wait(AutoResetEvent& event, int timeoutMs) override;
};

SystemClock& TheSystemClock();

}  // namespace tavrel::device
