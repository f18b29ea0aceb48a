// Pictures written by the tests themselves, so each test shows exactly which
// pixel comes from where; skin files go into a test::TempFolder.
#pragma once
#include <windows.h>

#include <functional>
#include <string>

#include "shell/win_test_support.h"

namespace tavrel::test {

// Writes a 24-bit bottom-up BMP; colour(x, y) gives COLORREF values.
void WriteBmp(const std::wstring& path, int width, int height, const std::function<COLORREF(int x, int y)>& colour);

// Runs the thread's messages until `done` or about five seconds have passed.
bool PumpUntil(const std::function<bool()>& done);
// Runs the thread's messages for a while.
void PumpFor(DWORD milliseconds);

}  // namespace tavrel::test
