// The whole program under Wine on the simulated keyboard, as a user sees it.
#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <sstream>

#include "mainwnd/win/lighting_panel_ids.h"
#include "res/resource.h"
#include "shell/private_messages.h"
#include "shell/win/win32_handles.h"
#include "testkit/win/keyboard_tool.h"
#include "testkit/win/program_driver.h"
#include "testkit/win/program_probes.h"

namespace tavrel::test {
namespace {

bool SawReport(const std::vector<std::string>& log, const std::string& bytesAfterChecksum) {
  // "-> vendor 04 CS CS <command> <length> <offset lo> <offset hi> <status> <data>..."
  return std::any_of(log.begin(), log.end(), [&](const std::string& line) {
    return line.rfind("-> vendor 04 ", 0) == 0 && line.size() > 19 &&
           line.compare(19, bytesAfterChecksum.size(), bytesAfterChecksum) == 0;
  });
}

void Click(HWND window, int controlId) {
  SendMessageW(window, WM_COMMAND, MAKEWPARAM(controlId, BN_CLICKED),
               reinterpret_cast<LPARAM>(GetDlgItem(window, controlId)));
}

// A copy of the program on a keyboard of its own, started the ways the tests need.
class Program : public testing::Test {
 protected:
  // Starts a copy, the keyboard plugged in or not, and finds its main window.
  void Start(bool keyboardPresent, const std::wstring& arguments = L"") {
    driver_ = std::make_unique<ProgramDriver>(keyboardPresent);
    first_ = &driver_->Start(arguments);
    window_ = driver_->MainWindow(*first_);
    ASSERT_NE(window_, nullptr);
  }
  // Started plainly: the keyboard's arrival opens the window.
  void StartOpen() {
    ASSERT_NO_FATAL_FAILURE(Start(true));
    ASSERT_TRUE(ProgramDriver::WaitVisible(window_, true)) << "the keyboard's arrival opens the window once";
  }
  // Started with /Start: the keyboard taken in, the window left hidden.
  void StartInTray() {
    ASSERT_NO_FATAL_FAILURE(Start(true, L"/sTaRt"));
    ASSERT_TRUE(ProgramDriver::WaitForTrayIcon(IDI_CONNECTED)) << "the program took the keyboard in";
    ASSERT_TRUE(ProgramDriver::WaitUntilHandled(window_));
  }

  std::unique_ptr<ProgramDriver> driver_;
  Copy* first_ = nullptr;
  HWND window_ = nullptr;
};

// The share of pure black pixels the screen shows in the rectangle: nothing
// of the skin is pure black, an unpainted control is.
double BlackShareOnScreen(const RECT& area) {
  const std::vector<uint32_t> pixels = ProgramDriver::ScreenPixels(area);
  const auto black = std::count(pixels.begin(), pixels.end(), 0u);
  return pixels.empty() ? 1.0 : static_cast<double>(black) / pixels.size();
}

TEST_F(Program, ArrivalOpensTheWindowAndASecondStartShowsItAgain) {
  ASSERT_NO_FATAL_FAILURE(StartOpen());
  HWND window = window_;
  Copy& first = *first_;
  ASSERT_TRUE(ProgramDriver::WaitUntilHandled(window)) << "the keyboard picture is drawn before the screenshot";
  EXPECT_TRUE(ProgramDriver::SaveScreenshot(window, ProgramDriver::BinFolder() + L"..\\screenshot-main.png"));
  // Nothing to apply yet: Apply reads as disabled beside OK, its caption dim
  // where OK's is white.
  ASSERT_FALSE(IsWindowEnabled(GetDlgItem(window, IDC_APPLY)));
  auto brightest = [&](int id) {
    RECT area{};
    GetWindowRect(GetDlgItem(window, id), &area);
    InflateRect(&area, -3, -3);  // the edge aside
    uint32_t most = 0;
    for (uint32_t p : ProgramDriver::ScreenPixels(area))
      most = std::max(most, std::min({p >> 16, (p >> 8) & 0xFF, p & 0xFF}));
    return most;
  };
  EXPECT_GE(brightest(IDOK), 230u) << "OK's white caption";
  EXPECT_LE(brightest(IDC_APPLY), 160u) << "disabled Apply's caption is dim";

  // Cancel hides the window; the program stays in the notification area.
  Click(window, IDCANCEL);
  ASSERT_TRUE(ProgramDriver::WaitVisible(window, false));
  EXPECT_TRUE(first.Running());

  Copy& second = driver_->Start();
  EXPECT_EQ(second.Wait(15000), 0) << "a second copy hands over and ends";
  ASSERT_TRUE(ProgramDriver::WaitVisible(window, true)) << "the first copy's window is shown again";
  ASSERT_TRUE(ProgramDriver::WaitUntilHandled(window));
  RECT area{};
  GetWindowRect(window, &area);
  InflateRect(&area, -8, -8);  // the rounded corners show the desktop
  // Wine puts what a window drew on the screen once its thread is idle.
  EXPECT_TRUE(Poll([&] { return BlackShareOnScreen(area) < 0.001; }, 2000))
      << "shown again, the window is painted whole";
  EXPECT_GE(brightest(IDOK), 230u) << "OK's caption, shown again";
  EXPECT_TRUE(first.Running());
}

// From the moment anything of the window is on the screen, all of it is
// painted: no control shows black while the others are drawn.
TEST_F(Program, TheWindowAppearsPainted) {
  ASSERT_NO_FATAL_FAILURE(StartOpen());
  RECT area{};
  GetWindowRect(window_, &area);
  InflateRect(&area, -8, -8);  // the rounded corners show the desktop
  int frames = 0;
  double worst = 0;
  const DWORD start = GetTickCount();
  while (GetTickCount() - start < 3000) {
    const double black = BlackShareOnScreen(area);
    if (black > 0.9) continue;  // not on the screen yet
    ++frames;
    worst = std::max(worst, black);
  }
  ASSERT_GT(frames, 0) << "the window came onto the screen";
  EXPECT_LT(worst, 0.001) << "share of the window still black in the worst of " << frames << " looks";
}

// Asked to open while the keyboard that arrived is still being read, the
// window comes onto the screen showing what the keyboard holds, never what it
// showed before.
TEST_F(Program, TheWindowFirstShowsWhatTheKeyboardHolds) {
  ASSERT_NO_FATAL_FAILURE(StartInTray());
  driver_->Keyboard("write lighting 15 02");  // the first profile's report rate: the third button
  driver_->Keyboard("latency 10");            // the reads after a plug take a while
  driver_->Keyboard("unplug");
  driver_->Keyboard("plug");
  Copy& second = driver_->Start();
  ASSERT_EQ(second.Wait(15000), 0) << "the second copy hands over";
  ASSERT_TRUE(Poll(
      [&] {
        RECT area{};
        GetWindowRect(window_, &area);
        InflateRect(&area, -8, -8);
        return IsWindowVisible(window_) && BlackShareOnScreen(area) < 0.9;
      },
      30000, 1))
      << "the window came onto the screen";
  EXPECT_TRUE(LooksSelected(GetDlgItem(window_, IDC_REPORT_3))) << "the keyboard's report rate, at first sight";
  EXPECT_FALSE(LooksSelected(GetDlgItem(window_, IDC_REPORT_1)));
}

// A keyboard that another program left in its third profile: the window's
// first look shows that profile, with the report rate its lighting holds, and
// the lighting panel as the user left it.
TEST_F(Program, TheWindowFirstShowsTheProfileTheKeyboardUses) {
  // The effect list shows while the panel is unfolded (the window itself may be hidden).
  const auto panelUnfolded = [&] {
    return (GetWindowLongW(GetDlgItem(window_, IDC_MODE_COMBO), GWL_STYLE) & WS_VISIBLE) != 0;
  };
  ASSERT_NO_FATAL_FAILURE(StartInTray());
  driver_->Keyboard("write lighting 99 02");  // the third profile's report rate (42 bytes a profile): the third button
  ASSERT_TRUE(ProgramDriver::SendCommand(window_, IDC_LAMP));
  ASSERT_TRUE(panelUnfolded()) << "the lamp unfolds the lighting panel";
  ASSERT_TRUE(SendMessageTimeoutW(window_, kMsgKill, kTagKill, 0, SMTO_NORMAL, 10000, nullptr));
  ASSERT_EQ(first_->Wait(15000), 0) << "the program ended and let the keyboard go";

  const ToolRun switched = RunBesideTool(L"tavrelctl.exe", "profile 2");
  ASSERT_EQ(switched.exitCode, 0u) << switched.output;
  first_ = &driver_->Start();
  window_ = driver_->MainWindow(*first_);
  ASSERT_NE(window_, nullptr);
  ASSERT_TRUE(ProgramDriver::WaitVisible(window_, true)) << "the keyboard's arrival opens the window";
  EXPECT_TRUE(LooksSelected(GetDlgItem(window_, IDC_PROFILE_3))) << "the profile the keyboard uses";
  EXPECT_FALSE(LooksSelected(GetDlgItem(window_, IDC_PROFILE_1)));
  EXPECT_TRUE(LooksSelected(GetDlgItem(window_, IDC_REPORT_3))) << "that profile's report rate, at first sight";
  EXPECT_FALSE(LooksSelected(GetDlgItem(window_, IDC_REPORT_1)));
  EXPECT_TRUE(panelUnfolded()) << "the lighting panel is still unfolded";
}

TEST_F(Program, WithoutKeyboardASecondStartShowsTheNoKeyboardMessage) {
  ASSERT_NO_FATAL_FAILURE(Start(false));
  HWND window = window_;
  ProgramDriver& driver = *driver_;
  Copy& first = *first_;

  Copy& second = driver.Start();
  HWND message = driver.MessageBoxOf(first);
  ASSERT_NE(message, nullptr) << "the first copy tells that no keyboard is there";
  wchar_t caption[64] = L"?";
  GetWindowTextW(message, caption, 64);
  EXPECT_STREQ(caption, L"");
  EXPECT_FALSE(IsWindowVisible(window));
  PostMessageW(message, WM_COMMAND, IDOK, 0);
  EXPECT_EQ(second.Wait(15000), 0);
  EXPECT_FALSE(IsWindowVisible(window));

  // No keyboard at start: a keyboard plugged in later leaves the window in the tray.
  driver.Keyboard("plug");
  ASSERT_TRUE(ProgramDriver::WaitForTrayIcon(IDI_CONNECTED)) << "the program took the keyboard in";
  ASSERT_TRUE(ProgramDriver::WaitUntilHandled(window));
  EXPECT_FALSE(IsWindowVisible(window));
  EXPECT_TRUE(first.Running());
}

// Installed without any keyboard service: one message says what is missing,
// then the program ends as it always did.
TEST_F(Program, WithoutTheDeviceServiceTheUserIsToldThenItEnds) {
  ProgramDriver driver(false);
  wchar_t temp[MAX_PATH];
  GetTempPathW(MAX_PATH, temp);
  const std::wstring folder =
      std::wstring(temp) + L"tavrel-noservice-" + std::to_wstring(GetCurrentProcessId()) + L"\\";
  CreateDirectoryW(folder.c_str(), nullptr);
  for (const wchar_t* file : {L"Tavrel.exe", L"Lang0409.ini", L"Lang0416.ini"}) {
    ASSERT_TRUE(CopyFileW((ProgramDriver::BinFolder() + file).c_str(), (folder + file).c_str(), FALSE));
  }
  Copy& lone = driver.Start(L"", folder);
  HWND message = driver.MessageBoxOf(lone);
  ASSERT_NE(message, nullptr) << "the user is told";
  EXPECT_EQ(MessageText(message), LanguageText("MAIN_SERVICE_MISSING"));
  PostMessageW(message, WM_COMMAND, IDOK, 0);
  EXPECT_EQ(lone.Wait(15000), 0);
  for (const wchar_t* file : {L"Tavrel.exe", L"Lang0409.ini", L"Lang0416.ini"}) DeleteFileW((folder + file).c_str());
  RemoveDirectoryW(folder.c_str());
}

TEST_F(Program, StartSwitchKeepsTheWindowHiddenOnArrival) {
  ASSERT_NO_FATAL_FAILURE(StartInTray());
  HWND window = window_;
  EXPECT_FALSE(IsWindowVisible(window));

  driver_->Keyboard("unplug");
  ASSERT_TRUE(ProgramDriver::WaitForTrayIcon(IDR_MAINFRAME)) << "the program saw the keyboard leave";
  driver_->Keyboard("plug");
  ASSERT_TRUE(ProgramDriver::WaitForTrayIcon(IDI_CONNECTED)) << "the program took the keyboard in again";
  ASSERT_TRUE(ProgramDriver::WaitUntilHandled(window));
  EXPECT_FALSE(IsWindowVisible(window));

  // Asked for, it opens.
  PostMessageW(window, kMsgOpen, kTagOpen, 0);
  EXPECT_TRUE(ProgramDriver::WaitVisible(window, true));
}

TEST_F(Program, KillInAnyCaseEndsTheRunningCopy) {
  ASSERT_NO_FATAL_FAILURE(Start(true, L"/Start"));
  Copy& killer = driver_->Start(L"/kILL");
  EXPECT_EQ(killer.Wait(15000), 0);
  EXPECT_EQ(first_->Wait(15000), 0) << "the running copy exits";
}

TEST_F(Program, KillWithNoOtherCopyEndsAtOnce) {
  ProgramDriver driver(true);
  Copy& lone = driver.Start(L"/Kill");
  EXPECT_EQ(lone.Wait(15000), 0);
}

TEST_F(Program, MessagesWithAWrongTagAreIgnored) {
  ASSERT_NO_FATAL_FAILURE(StartInTray());
  HWND window = window_;
  SendMessageW(window, kMsgOpen, 0x4E45504F, 0);  // 'OPEN' with its bytes reversed
  SendMessageW(window, kMsgKill, 0x4B494C4C, 0);  // 'KILL' in the other byte order
  ASSERT_TRUE(ProgramDriver::WaitUntilHandled(window));
  EXPECT_FALSE(IsWindowVisible(window));
  EXPECT_TRUE(first_->Running());
}

TEST_F(Program, RemovalHidesTheWindow) {
  ASSERT_NO_FATAL_FAILURE(StartOpen());
  driver_->Keyboard("unplug");
  EXPECT_TRUE(ProgramDriver::WaitVisible(window_, false));
  EXPECT_TRUE(first_->Running());
}

TEST_F(Program, ReportRateButtonWritesOneLightingByte) {
  ASSERT_NO_FATAL_FAILURE(StartOpen());
  driver_->ClearWireLog();

  Click(window_, IDC_REPORT_3);  // report-rate index 2 while profile 1 (index 0) is shown
  ASSERT_TRUE(ProgramDriver::WaitUntilHandled(window_)) << "the keyboard took the change off the window's thread";

  const std::vector<std::string> log = driver_->WireLog();
  EXPECT_TRUE(SawReport(log, "01 00 00 00 00")) << "Begin";
  EXPECT_TRUE(SawReport(log, "06 01 0F 00 00 02")) << "WriteLighting of byte 15 with the value 2";
  EXPECT_TRUE(SawReport(log, "02 00 00 00 00")) << "End";
}

TEST_F(Program, BankKeyChangesTheBankIndicator) {
  ASSERT_NO_FATAL_FAILURE(StartOpen());
  ASSERT_TRUE(ProgramDriver::WaitUntilHandled(window_)) << "the bank indicator is drawn";
  HWND indicator = GetDlgItem(window_, IDC_BANK_INDICATOR);
  ASSERT_NE(indicator, nullptr);
  auto sample = [&] {
    RECT area;
    GetWindowRect(indicator, &area);
    const WindowDc screen(nullptr);
    std::vector<COLORREF> pixels;
    for (int y = area.top; y < area.bottom; y += 2) {
      for (int x = area.left; x < area.right; x += 2) pixels.push_back(GetPixel(screen.Get(), x, y));
    }
    return pixels;
  };
  const std::vector<COLORREF> bankA = sample();
  driver_->Keyboard("bank");
  EXPECT_TRUE(Poll([&] { return sample() != bankA; }, 4000, 100)) << "bank B shows the indicator lit";
}

}  // namespace
}  // namespace tavrel::test
