// The tray icon after a shell restart, and dragging a skinned window.
#include <windows.h>
#include <shellapi.h>

#include <gtest/gtest.h>

#include <atomic>
#include <cstdlib>
#include <thread>

#include "skin_fixture.h"
#include "skinui/base_dialog.h"
#include "skinui/tray_icon.h"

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

TEST(TrayIcon, IsAddedAgainWhenTheShellRestarts) {
  HWND owner = CreateWindowW(L"STATIC", L"tray owner", WS_POPUP, 0, 0, 1, 1, nullptr, nullptr,
                             GetModuleHandleW(nullptr), nullptr);
  const UINT id = 128;
  {
    CTrayIcon icon;
    ASSERT_TRUE(icon.Create(owner, WM_APP + 1, L"Keyboard", LoadIconW(nullptr, IDI_APPLICATION), id));
    EXPECT_TRUE(icon.Exists());
    EXPECT_TRUE(IconIsThere(owner, id));

    // The shell restarts: its icons are gone until their programs add them again.
    NOTIFYICONDATAW gone{};
    gone.cbSize = sizeof gone;
    gone.hWnd = owner;
    gone.uID = id;
    Shell_NotifyIconW(NIM_DELETE, &gone);
    ASSERT_FALSE(IconIsThere(owner, id));
    DWORD_PTR ignored = 0;
    SendMessageTimeoutW(HWND_BROADCAST, CTrayIcon::TaskbarCreatedMessage(), 0, 0, SMTO_ABORTIFHUNG,
                        2000, &ignored);
    EXPECT_TRUE(IconIsThere(owner, id));

    icon.RemoveIcon();
    EXPECT_FALSE(icon.Exists());
    EXPECT_FALSE(IconIsThere(owner, id));
    // A removed icon stays removed when the shell restarts.
    SendMessageTimeoutW(HWND_BROADCAST, CTrayIcon::TaskbarCreatedMessage(), 0, 0, SMTO_ABORTIFHUNG,
                        2000, &ignored);
    EXPECT_FALSE(IconIsThere(owner, id));
  }
  DestroyWindow(owner);
}

// Injects real mouse input, so the test list runs it alone (see CMakeLists.txt).
TEST(SkinnedDialogInput, DraggingAnywhereMovesTheWindow) {
  if (!std::getenv("TAVREL_INPUT_TESTS")) GTEST_SKIP() << "runs alone from the test list";
  test::TempFolder skin(L"frame-skin");
  test::WriteBmp(skin.File(L"bg.bmp"), 200, 150, [](int x, int y) { return RGB(x, y, 90); });
  skin.WriteText(L"Test.ini", "[SCREEN]\r\nMain=bg.bmp\r\n");
  CBaseDialog dialog(300, nullptr, skin.File(L"Test.ini"), skin.Path());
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
