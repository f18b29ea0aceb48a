// Waiting in the Windows tests: the one poll every wait for a condition uses.
#pragma once
#include <windows.h>

#include <functional>

namespace tavrel::test {

// Tries `done` until it holds, pausing `pauseMs` between tries; false when
// timeoutMs passed first.
bool Poll(const std::function<bool()>& done, DWORD timeoutMs = 15000, DWORD pauseMs = 20);

}  // namespace tavrel::test
