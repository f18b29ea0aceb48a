// One copy of the program at a time: the instance mutex, the named events the
// first copy holds, and the hand-over of OPEN and KILL to a running copy.
#pragma once
#include <windows.h>

#include <string>
#include <vector>

#include "shell/win/win32_handles.h"

namespace tavrel::startup {

enum class HandOver { Open = 0, Kill = 1 };

// How long a running copy has to take OPEN or KILL before it counts as gone.
constexpr UINT kHandOverTimeoutMs = 3000;

enum class HandOverResult {
  kTaken,     // a 'MAIN' window took the message
  kNoWindow,  // the process has no such window (still starting, or without one)
  kNoAnswer,  // its window did not answer within the time (hung)
};

// Id of the first process in snapshot order (the idle process skipped) whose
// executable file name equals exeName, ignoring case; 0 when there is none.
// Another process wins over the caller's own, which is found only when alone.
DWORD FindRunningCopy(const std::wstring& exeName);

// Sends OPEN or KILL, synchronously, to the first window of the process (top of
// the Z order first) that carries the 'MAIN' marker, waiting at most timeoutMs
// for it to be handled.
HandOverResult SendToRunningCopy(DWORD processId, HandOver mode, UINT timeoutMs);

// The instance mutex and the named events, held by the running copy.
class InstanceObjects {
 public:
  InstanceObjects() = default;
  InstanceObjects(const InstanceObjects&) = delete;
  InstanceObjects& operator=(const InstanceObjects&) = delete;
  ~InstanceObjects() { Close(); }

  // Opens the mutex. true when another copy already holds it.
  bool OpenExistingMutex();
  // Creates the mutex, owned by this process (when OpenExistingMutex found none).
  void CreateOwnedMutex();
  void CreateNamedEvents();
  void Close();

 private:
  KernelHandle mutex_;
  std::vector<KernelHandle> events_;
};

}  // namespace tavrel::startup
