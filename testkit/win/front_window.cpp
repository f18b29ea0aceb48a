// A small window program for the per-application profile tests: shows one
// titled window with a text field at the place given and runs until it is
// closed. Like most programs it gives its field the keyboard focus whenever
// the window gets it. Built under two names, so the program's rules can tell
// them apart.
//   front_window_one.exe TITLE X Y
#include <windows.h>

#include <cstdlib>

namespace {

LRESULT CALLBACK Procedure(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
  if (message == WM_CREATE) {
    CreateWindowW(L"EDIT", L"", WS_CHILD | WS_VISIBLE | WS_BORDER, 4, 4, 180, 24, window, nullptr, nullptr, nullptr);
    return 0;
  }
  if (message == WM_SETFOCUS) {
    if (HWND field = GetWindow(window, GW_CHILD)) SetFocus(field);
    return 0;
  }
  if (message == WM_DESTROY) {
    PostQuitMessage(0);
    return 0;
  }
  return DefWindowProcW(window, message, wParam, lParam);
}

}  // namespace

int WINAPI wWinMain(HINSTANCE instance, HINSTANCE, PWSTR, int) {
  int count = 0;
  wchar_t** arguments = CommandLineToArgvW(GetCommandLineW(), &count);
  const wchar_t* title = count > 1 ? arguments[1] : L"Front window";
  const int x = count > 2 ? _wtoi(arguments[2]) : 0;
  const int y = count > 3 ? _wtoi(arguments[3]) : 0;
  WNDCLASSW windowClass{};
  windowClass.lpfnWndProc = Procedure;
  windowClass.hInstance = instance;
  windowClass.hbrBackground = reinterpret_cast<HBRUSH>(COLOR_WINDOW + 1);
  windowClass.lpszClassName = L"TavrelFrontWindow";
  RegisterClassW(&windowClass);
  HWND window = CreateWindowW(L"TavrelFrontWindow", title, WS_OVERLAPPEDWINDOW | WS_VISIBLE, x, y, 200, 100, nullptr,
                              nullptr, instance, nullptr);
  LocalFree(arguments);
  if (!window) return 1;
  MSG message;
  while (GetMessageW(&message, nullptr, 0, 0) > 0) {
    TranslateMessage(&message);
    DispatchMessageW(&message);
  }
  return 0;
}
