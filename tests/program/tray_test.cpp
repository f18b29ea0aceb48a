// The program in the notification area, driven with real mouse and key input
// on Wine's stand-in tray window. The test list runs these alone.
#include <gtest/gtest.h>

#include "res/resource.h"
#include "testkit/win/program_driver.h"

namespace tavrel::test {
namespace {

void RightClick(POINT at) {
  ProgramDriver::Mouse(at);
  ProgramDriver::Mouse(at, MOUSEEVENTF_RIGHTDOWN);
  ProgramDriver::Mouse(at, MOUSEEVENTF_RIGHTUP);
}

void DoubleClick(POINT at) {
  ProgramDriver::Mouse(at);
  for (int click = 0; click < 2; ++click) {
    ProgramDriver::Mouse(at, MOUSEEVENTF_LEFTDOWN);
    ProgramDriver::Mouse(at, MOUSEEVENTF_LEFTUP);
  }
}

TEST(ProgramTray, ExitFromTheTrayMenuEndsTheProgram) {
  ProgramDriver driver(true);
  Copy& copy = driver.Start(L"/Start");
  ASSERT_NE(driver.MainWindow(copy), nullptr);
  HWND tray = ProgramDriver::TrayWindow();
  ASSERT_NE(tray, nullptr) << "the program puts its icon in the notification area";
  ASSERT_TRUE(ProgramDriver::WaitForTrayIcon(IDI_CONNECTED)) << "the icon is drawn where the click goes";

  RightClick(ProgramDriver::FirstTrayIcon(tray));
  HWND menu = driver.PopupMenuOf(copy);
  ASSERT_NE(menu, nullptr) << "a right click on the icon opens the program's menu";
  // Menus are not shared between processes here: the bold first item is seen
  // on this picture.
  EXPECT_TRUE(ProgramDriver::SaveScreenshot(menu, ProgramDriver::BinFolder() + L"..\\screenshot-tray-menu.png"));
  // Up from no selection wraps to the last item, Exit.
  ProgramDriver::PressKey(VK_UP);
  ProgramDriver::PressKey(VK_RETURN);

  EXPECT_EQ(copy.Wait(15000), 0) << "Exit ends the program normally";
  EXPECT_TRUE(ProgramDriver::WaitVisible(tray, false)) << "the icon left the notification area";
}

TEST(ProgramTray, DoubleClickOnTheIconOpensTheHiddenWindow) {
  ProgramDriver driver(true);
  Copy& copy = driver.Start(L"/Start");
  HWND window = driver.MainWindow(copy);
  ASSERT_NE(window, nullptr);
  HWND tray = ProgramDriver::TrayWindow();
  ASSERT_NE(tray, nullptr);
  ASSERT_TRUE(ProgramDriver::WaitForTrayIcon(IDI_CONNECTED)) << "the program took the keyboard in";
  // The icon appears just before the start-up hides the window.
  ASSERT_TRUE(ProgramDriver::WaitVisible(window, false));
  ASSERT_TRUE(ProgramDriver::WaitUntilHandled(window));
  ASSERT_FALSE(IsWindowVisible(window)) << "/Start keeps the window hidden";

  DoubleClick(ProgramDriver::FirstTrayIcon(tray));
  EXPECT_TRUE(ProgramDriver::WaitVisible(window, true)) << "Open shows the window";
  EXPECT_TRUE(copy.Running());
}

}  // namespace
}  // namespace tavrel::test
