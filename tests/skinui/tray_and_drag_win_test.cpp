// The tray icon after a shell restart, and dragging a skinned window.
#include <windows.h>
#include <shellapi.h>

#include <gtest/gtest.h>

#include <atomic>
#include <cstdlib>
#include <thread>

#include "shell/win/module_folder.h"
#include "shell/win/win32_handles.h"
#include "skin_fixture.h"
#include "skinui_test_dialog.h"
#include "skinui/win/base_dialog.h"
#include "skinui/win/tray_icon.h"
#include "testkit/win/start_process.h"

namespace tavrel {
namespace {

bool IconIsThere(HWND owner, UINT id) {
  NOTIFYICONDATAW probe{};
  probe.cbSize = sizeof probe;
  probe.hWnd = owner;
  probe.uID = id;
  probe.uFlags = NIF_TIP;
  lstrcpyW(probe.szTip, L"probe");
  return Shell_NotifyIconW(NIM_MODIFY, &probe) != FALSE;  // fails for an icon that is gone
}

LRESULT CALLBACK AnswerMouseMessage(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
  if (message == WM_APP + 1) return lParam + 1;
  return DefWindowProcW(window, message, wParam, lParam);
}

TEST(TrayIcon, IsAddedAgainWhenTheShellRestarts) {
  HWND owner = CreateWindowW(L"STATIC", L"tray owner", WS_POPUP, 0, 0, 1, 1, nullptr, nullptr,
                             GetModuleHandleW(nullptr), nullptr);
  const UINT id = 128;
  {
    CTrayIcon icon;
    ASSERT_TRUE(icon.Create(owner, WM_APP + 1, L"Keyboard", LoadIconW(nullptr, IDI_APPLICATION), id));
    EXPECT_TRUE(icon.Exists());
    EXPECT_TRUE(IconIsThere(icon.Window(), id));

    // The shell restarts: its icons are gone until their programs add them again.
    NOTIFYICONDATAW gone{};
    gone.cbSize = sizeof gone;
    gone.hWnd = icon.Window();
    gone.uID = id;
    Shell_NotifyIconW(NIM_DELETE, &gone);
    ASSERT_FALSE(IconIsThere(icon.Window(), id));
    DWORD_PTR ignored = 0;
    SendMessageTimeoutW(HWND_BROADCAST, CTrayIcon::TaskbarCreatedMessage(), 0, 0, SMTO_ABORTIFHUNG, 2000, &ignored);
    EXPECT_TRUE(IconIsThere(icon.Window(), id));

    // The icon's mouse messages reach its owner, with the owner's answer.
    SetWindowLongPtrW(owner, GWLP_WNDPROC, reinterpret_cast<LONG_PTR>(&AnswerMouseMessage));
    EXPECT_EQ(SendMessageW(icon.Window(), WM_APP + 1, id, WM_LBUTTONDBLCLK), WM_LBUTTONDBLCLK + 1);

    icon.RemoveIcon();
    EXPECT_FALSE(icon.Exists());
    EXPECT_FALSE(IconIsThere(icon.Window(), id));
    // A removed icon stays removed when the shell restarts.
    SendMessageTimeoutW(HWND_BROADCAST, CTrayIcon::TaskbarCreatedMessage(), 0, 0, SMTO_ABORTIFHUNG, 2000, &ignored);
    EXPECT_FALSE(IconIsThere(icon.Window(), id));
  }
  DestroyWindow(owner);
}

// Injects real mouse input, so the test list runs it alone (see CMakeLists.txt).
// At logon the program may start before the taskbar exists: the first add
// fails, and the icon must appear once the taskbar announces itself.
TEST(TrayIcon, IconTheShellRefusedIsAddedWhenTheTaskbarComes) {
  HWND owner = CreateWindowW(L"STATIC", L"tray owner", WS_POPUP, 0, 0, 1, 1, nullptr, nullptr,
                             GetModuleHandleW(nullptr), nullptr);
  const UINT id = 141;
  HWND iconWindow = nullptr;
  {
    CTrayIcon icon;
    iconWindow = icon.Window();
    // An icon already registered under the same window and id makes the shell refuse the add.
    NOTIFYICONDATAW blocker{};
    blocker.cbSize = sizeof blocker;
    blocker.hWnd = iconWindow;
    blocker.uID = id;
    blocker.uFlags = NIF_ICON;
    blocker.hIcon = LoadIconW(nullptr, IDI_APPLICATION);
    ASSERT_TRUE(Shell_NotifyIconW(NIM_ADD, &blocker));
    ASSERT_FALSE(icon.Create(owner, WM_APP + 1, L"Keyboard", LoadIconW(nullptr, IDI_APPLICATION), id));
    EXPECT_FALSE(icon.Exists());
    Shell_NotifyIconW(NIM_DELETE, &blocker);
    ASSERT_FALSE(IconIsThere(iconWindow, id));

    DWORD_PTR ignored = 0;
    SendMessageTimeoutW(HWND_BROADCAST, CTrayIcon::TaskbarCreatedMessage(), 0, 0, SMTO_ABORTIFHUNG, 2000, &ignored);
    EXPECT_TRUE(icon.Exists());
    EXPECT_TRUE(IconIsThere(iconWindow, id));

    // A second announcement while the icon is still there changes nothing:
    // the icon stays known and is removed at the end.
    SendMessageTimeoutW(HWND_BROADCAST, CTrayIcon::TaskbarCreatedMessage(), 0, 0, SMTO_ABORTIFHUNG, 2000, &ignored);
    EXPECT_TRUE(icon.Exists());
    icon.RemoveIcon();
  }
  EXPECT_FALSE(IconIsThere(iconWindow, id));
  DestroyWindow(owner);
}

TEST(SkinnedDialogInput, DraggingAnywhereMovesTheWindow) {
  if (!std::getenv("TAVREL_INPUT_TESTS")) GTEST_SKIP() << "runs alone from the test list";
  test::TempFolder skin(L"frame-skin");
  test::WriteBmp(skin.File(L"bg.bmp"), 200, 150, [](int x, int y) { return RGB(x, y, 90); });
  skin.WriteText(L"Test.ini", "[SCREEN]\r\nMain=bg.bmp\r\n");
  CBaseDialog dialog(IDD_SKIN_TEST, nullptr, skin.File(L"Test.ini"), skin.Path());
  ASSERT_TRUE(dialog.Create());
  SetWindowPos(dialog, HWND_TOP, 300, 300, 0, 0, SWP_NOSIZE | SWP_SHOWWINDOW);
  test::PumpFor(300);

  const int screenW = GetSystemMetrics(SM_CXSCREEN);
  const int screenH = GetSystemMetrics(SM_CYSCREEN);
  auto mouse = [&](int x, int y, DWORD flags) {
    INPUT in{};
    in.type = INPUT_MOUSE;
    in.mi.dx = x * 65535 / (screenW - 1);
    in.mi.dy = y * 65535 / (screenH - 1);
    in.mi.dwFlags = MOUSEEVENTF_ABSOLUTE | MOUSEEVENTF_MOVE | flags;
    SendInput(1, &in, sizeof in);
    Sleep(40);
  };
  std::atomic<bool> done{false};
  std::thread user([&] {
    // Press on the picture away from every control, move by (40, 30), release.
    mouse(300 + 150, 300 + 120, 0);
    mouse(300 + 150, 300 + 120, MOUSEEVENTF_LEFTDOWN);
    for (int step = 1; step <= 4; ++step) mouse(300 + 150 + 10 * step, 300 + 120 + 30 * step / 4, 0);
    mouse(300 + 190, 300 + 150, MOUSEEVENTF_LEFTUP);
    done = true;
  });
  test::PumpUntil([&] { return done.load(); });
  user.join();
  test::PumpFor(300);
  RECT moved;
  GetWindowRect(dialog, &moved);
  EXPECT_EQ(moved.left, 340);
  EXPECT_EQ(moved.top, 330);
}

}  // namespace
}  // namespace tavrel

namespace tavrel {
namespace {

// A skinned window without its pictures cannot be drawn: the process ends at
// once with exit code 0. The child runs in a process of its own and ends with
// 7 if it survives the window's initialisation.
TEST(SkinnedDialogChild, OpensWithoutPicture) {
  const char* skinFile = std::getenv("TAVREL_CHILD_SKIN_FILE");
  if (!skinFile) GTEST_SKIP() << "runs only as the child of EndsTheProcessQuietlyWithoutItsPictures";
  const std::wstring file(skinFile, skinFile + strlen(skinFile));
  CBaseDialog dialog(IDD_SKIN_TEST, nullptr, file, file.substr(0, file.find_last_of(L'\\') + 1));
  dialog.Create();
  ExitProcess(7);
}

DWORD RunChildWithSkin(const std::wstring& skinFile) {
  SetEnvironmentVariableW(L"TAVREL_CHILD_SKIN_FILE", skinFile.c_str());
  const std::wstring self = ModulePath();
  PROCESS_INFORMATION pi{};
  const bool started = test::StartProcess(L"\"" + self + L"\" --gtest_filter=SkinnedDialogChild.*", pi);
  SetEnvironmentVariableW(L"TAVREL_CHILD_SKIN_FILE", nullptr);
  if (!started) return 0xFFFF;
  const KernelHandle child(pi.hProcess), childThread(pi.hThread);
  WaitForSingleObject(child.Get(), 60000);
  DWORD code = 0xFFFF;
  GetExitCodeProcess(child.Get(), &code);
  return code;
}

TEST(SkinnedDialogMissingPictures, EndsTheProcessQuietly) {
  test::TempFolder skin(L"frame-missing");
  test::WriteBmp(skin.File(L"bg.bmp"), 40, 30, [](int, int) { return RGB(10, 20, 30); });
  skin.WriteText(L"Complete.ini", "[SCREEN]\r\nMain=bg.bmp\r\n");
  skin.WriteText(L"NoMain.ini", "[SCREEN]\r\n");
  skin.WriteText(L"MissingMain.ini", "[SCREEN]\r\nMain=gone.bmp\r\n");
  skin.WriteText(L"MissingMask.ini", "[SCREEN]\r\nMain=bg.bmp\r\nMask=gone.bmp\r\n");
  skin.WriteText(L"NotAPicture.ini", "[SCREEN]\r\nMain=Complete.ini\r\n");
  EXPECT_EQ(RunChildWithSkin(skin.File(L"Complete.ini")), 7u);  // the child does survive with pictures
  for (const wchar_t* name : {L"NoMain.ini", L"MissingMain.ini", L"MissingMask.ini", L"NotAPicture.ini"}) {
    EXPECT_EQ(RunChildWithSkin(skin.File(name)), 0u) << name;
  }
}

}  // namespace
}  // namespace tavrel
