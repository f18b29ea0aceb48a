/*
 * Checks `done` repeatedly, pausing between tries, until it holds or more than timeoutMs has
 * passed.
 */
#include "testkit/win/poll.h"

namespace tavrel::test {

bool Poll(const std::function<bool()>& done, DWORD timeoutMs, DWORD pauseMs) {
  const DWORD start = GetTickCount();
  while (!done()) {
    // The tick difference is unsigned, so it stays right even when the tick counter wraps between
    // tries.
    if (GetTickCount() - start > timeoutMs) return false;
    Sleep(pauseMs);
  }
  return true;
}

}  // namespace tavrel::test
