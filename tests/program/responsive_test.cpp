// The window stays responsive and truthful when the keyboard misbehaves: quick
// unplugging under load, refused report-rate and profile clicks, a running copy
// that hangs, and lost or slow answers, measured with a hung-window probe.
#include <windows.h>

#include <gtest/gtest.h>

#include <algorithm>
#include <atomic>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <thread>
#include <vector>

#include "mainwnd/win/lighting_panel_ids.h"
#include "res/resource.h"
#include "shell/private_messages.h"
#include "testkit/win/program_driver.h"
#include "testkit/win/program_probes.h"

namespace tavrel::test {
namespace {

constexpr int kLightingReportRate = 15, kLightingDirection = 4;
constexpr int kLamp = IDC_LAMP, kDirectionLeft = IDC_DIRECTION_LEFT, kProgressPicture = IDC_PROGRESS;

// A test-side thread that asks the window for WM_NULL in a loop and keeps the
// longest time it took to answer.
class HungWindowProbe {
 public:
  explicit HungWindowProbe(HWND window)
      : thread_([this, window] {
          while (!stop_) {
            const DWORD start = GetTickCount();
            DWORD_PTR ignored = 0;
            const bool answered = SendMessageTimeoutW(window, WM_NULL, 0, 0, SMTO_NORMAL, 60000, &ignored) != 0;
            const DWORD waited = GetTickCount() - start;
            if (answered) ++answers_;
            longest_ = std::max<DWORD>(longest_, waited);
            Sleep(10);
          }
        }) {}
  ~HungWindowProbe() { Stop(); }
  // Stops probing and prints the figures under `scenario`; the number of answers.
  int Report(const char* scenario) {
    Stop();
    std::printf("hung-window probe, %s: longest wait %lu ms, %d answers\n", scenario,
                static_cast<unsigned long>(longest_.load()), answers_.load());
    std::fflush(stdout);
    return answers_;
  }

 private:
  void Stop() {
    stop_ = true;
    if (thread_.joinable()) thread_.join();
  }
  std::atomic<bool> stop_{false};
  std::atomic<DWORD> longest_{0};
  std::atomic<int> answers_{0};
  std::thread thread_;
};

// Keeps both cores busy, as a user's other programs would.
class CpuLoad {
 public:
  CpuLoad() {
    for (int i = 0; i < 2; ++i) {
      threads_.emplace_back([this] {
        volatile unsigned spin = 0;
        while (!stop_) ++spin;
      });
    }
  }
  ~CpuLoad() {
    stop_ = true;
    for (std::thread& thread : threads_) thread.join();
  }

 private:
  std::atomic<bool> stop_{false};
  std::vector<std::thread> threads_;
};

void PostClick(HWND window, int id) {
  PostMessageW(window, WM_COMMAND, MAKEWPARAM(id, BN_CLICKED), reinterpret_cast<LPARAM>(GetDlgItem(window, id)));
}

// Defaults, and Yes to its question; false when no question came or it stayed.
bool AnswerDefaultsYes(const ProgramDriver& driver, const Copy& copy, HWND window) {
  PostClick(window, IDC_RESET);
  HWND question = driver.MessageBoxOf(copy);
  if (!question) return false;
  PostMessageW(question, WM_COMMAND, IDYES, 0);
  return ProgramDriver::WaitVisible(question, false);
}

// A byte of profile 0's lighting record in the keyboard's memory; -1 when it cannot be read.
int KeyboardLightingByte(const ProgramDriver& driver, int offset) {
  const std::string printed = driver.Keyboard("read lighting " + std::to_string(offset) + " 1");
  const size_t digits = printed.find_first_of("0123456789ABCDEFabcdef");
  return digits == std::string::npos ? -1 : static_cast<int>(std::strtoul(printed.c_str() + digits, nullptr, 16));
}
int KeyboardReportRate(const ProgramDriver& driver) { return KeyboardLightingByte(driver, kLightingReportRate); }

std::vector<std::wstring> OpenBoxTexts(const Copy& copy) {
  std::vector<std::wstring> texts;
  for (HWND box : ProgramDriver::WindowsOf(copy.process.dwProcessId, L"#32770", true)) {
    if (GetWindowLongPtrW(box, GWLP_USERDATA) != kMainWindowMarker) texts.push_back(MessageText(box));
  }
  return texts;
}

TEST(Responsive, QuickUnplugAndPlugUnderLoadEndsWithTheKeyboardPresentAndASecondStartOpens) {
  ProgramDriver driver(true);
  Copy* first = nullptr;
  HWND window = driver.StartWithWindowOpen(first);
  ASSERT_NE(window, nullptr);
  {
    HungWindowProbe probe(window);
    {
      CpuLoad load;
      for (int cycle = 0; cycle < 20; ++cycle) {
        driver.Keyboard("unplug");
        driver.Keyboard("plug");
      }
    }
    ASSERT_TRUE(ProgramDriver::WaitForTrayIcon(IDI_CONNECTED, 60000)) << "the tray shows the keyboard present";
    ASSERT_TRUE(ProgramDriver::WaitUntilHandled(window, 60000));
    EXPECT_GT(probe.Report("20 unplug/plug cycles under two CPU hogs, until settled"), 0);
  }

  Copy& second = driver.Start();
  EXPECT_EQ(second.Wait(15000), 0) << "the hand-over does not hang";
  EXPECT_TRUE(ProgramDriver::WaitVisible(window, true)) << "the first copy opens its window";
  const std::vector<std::wstring> boxes = OpenBoxTexts(*first);
  EXPECT_LE(boxes.size(), 1u) << "one notice at a time";
  for (const std::wstring& text : boxes) EXPECT_NE(text, LanguageText("MAIN_NO_DEVICE_PROMPT"));
}

TEST(Responsive, RefusedReportRateAndProfileClicksShowTheKeyboardsValuesAndTellOnce) {
  ProgramDriver driver(true);
  Copy* copy = nullptr;
  HWND window = driver.StartWithWindowOpen(copy);
  ASSERT_NE(window, nullptr);
  ASSERT_EQ(KeyboardReportRate(driver), 0);

  driver.Keyboard("fault status FF 9");  // Begin, the write and End, three tries each
  PostClick(window, IDC_REPORT_3);
  HWND box = driver.MessageBoxOf(*copy);
  ASSERT_NE(box, nullptr) << "the user is told";
  std::wstring text = LanguageText("MAIN_REPORT_RATE_REFUSED");
  text.replace(text.find(L"%d"), 2, L"-102");
  EXPECT_EQ(MessageText(box), text);
  EXPECT_EQ(GetWindow(box, GW_OWNER), window) << "owned by the window the user sees, never behind it";
  EXPECT_TRUE(IsWindowEnabled(window)) << "and the window stays usable";
  ASSERT_TRUE(ProgramDriver::WaitUntilHandled(window));
  EXPECT_EQ(KeyboardReportRate(driver), 0);
  EXPECT_TRUE(LooksSelected(GetDlgItem(window, IDC_REPORT_1))) << "the rate read back from the keyboard";
  EXPECT_FALSE(LooksSelected(GetDlgItem(window, IDC_REPORT_3)));

  // The open notice does not hold up the next try, nor does a second one stack on it.
  driver.Keyboard("fault refuse");
  ASSERT_TRUE(ProgramDriver::SendCommand(window, IDC_REPORT_4));
  EXPECT_EQ(OpenBoxTexts(*copy).size(), 1u);
  EXPECT_TRUE(LooksSelected(GetDlgItem(window, IDC_REPORT_1))) << "nothing read back: the rate the keyboard kept";
  driver.Keyboard("fault refuse off");
  ASSERT_TRUE(ProgramDriver::SendCommand(window, IDC_REPORT_3));
  EXPECT_EQ(KeyboardReportRate(driver), 2);
  EXPECT_TRUE(LooksSelected(GetDlgItem(window, IDC_REPORT_3)));
  PostMessageW(box, WM_COMMAND, IDOK, 0);
  ASSERT_TRUE(ProgramDriver::WaitVisible(box, false));

  driver.Keyboard("fault refuse");
  PostClick(window, IDC_PROFILE_2);
  box = driver.MessageBoxOf(*copy);
  ASSERT_NE(box, nullptr) << "the user is told";
  EXPECT_EQ(MessageText(box), LanguageText("MAIN_PROFILE_SWITCH_REFUSED"));
  ASSERT_TRUE(ProgramDriver::WaitUntilHandled(window));
  driver.Keyboard("fault refuse off");
  EXPECT_NE(driver.Keyboard("status").find("active profile 0"), std::string::npos);
  EXPECT_TRUE(LooksSelected(GetDlgItem(window, IDC_PROFILE_1))) << "the profile the keyboard uses";
  EXPECT_FALSE(LooksSelected(GetDlgItem(window, IDC_PROFILE_2)));
  PostMessageW(box, WM_COMMAND, IDOK, 0);
}

// What one arrival found is not told once a later arrival overtook it: the
// notice of a keyboard that answered nothing closes when it comes back whole.
TEST(Responsive, ANoticeFromAnOvertakenArrivalIsDropped) {
  ProgramDriver driver(true);
  Copy* copy = nullptr;
  HWND window = driver.StartWithWindowOpen(copy);
  ASSERT_NE(window, nullptr);
  driver.Keyboard("unplug");
  ASSERT_TRUE(ProgramDriver::WaitForTrayIcon(IDR_MAINFRAME));
  driver.Keyboard("fault refuse");
  driver.Keyboard("plug");
  HWND box = driver.MessageBoxOf(*copy);
  ASSERT_NE(box, nullptr) << "a keyboard that answers nothing is told";
  EXPECT_EQ(MessageText(box), LanguageText("MAIN_DEFAULT_MATRIX_PROMPT"));

  driver.Keyboard("fault refuse off");
  driver.Keyboard("unplug");
  driver.Keyboard("plug");
  ASSERT_TRUE(ProgramDriver::WaitForTrayIcon(IDI_CONNECTED));
  ASSERT_TRUE(ProgramDriver::WaitUntilHandled(window, 60000));
  EXPECT_TRUE(ProgramDriver::WaitVisible(box, false)) << "the overtaken notice closed";
  EXPECT_TRUE(OpenBoxTexts(*copy).empty()) << "the whole keyboard's arrival tells nothing";
}

// Whether the progress picture shows one of its ten frames on the screen.
bool ShowsAProgressFrame(HWND progress) {
  RECT area{};
  GetWindowRect(progress, &area);
  const std::vector<uint32_t> shown = ProgramDriver::ScreenPixels(area);
  for (int frame = 1; frame <= 10; ++frame) {
    SIZE size{};
    const std::vector<uint32_t> pixels =
        ProgramDriver::SkinBitmapPixels(L"jdt" + std::to_wstring(frame) + L".bmp", size);
    if (!pixels.empty() && size.cx == area.right - area.left && size.cy == area.bottom - area.top && pixels == shown) {
      return true;
    }
  }
  return false;
}

// The lighting panel's changes are keyboard jobs: while the keyboard takes one
// (answers lost, or slow reports) the window answers and shows its progress.
TEST(Responsive, LightingPanelChangesLeaveTheWindowAnswering) {
  ProgramDriver driver(true);
  Copy* copy = nullptr;
  HWND window = driver.StartWithWindowOpen(copy);
  ASSERT_NE(window, nullptr);
  ASSERT_TRUE(ProgramDriver::SendCommand(window, kLamp));
  ASSERT_TRUE(IsWindowVisible(GetDlgItem(window, IDC_MODE_COMBO))) << "the panel shows";
  const HWND progress = GetDlgItem(window, kProgressPicture);
  {
    HungWindowProbe probe(window);
    driver.Keyboard("fault drop 2");
    PostClick(window, kDirectionLeft);
    EXPECT_TRUE(Poll([&] { return IsWindowVisible(progress) != FALSE; })) << "the progress picture shows meanwhile";
    EXPECT_TRUE(ProgramDriver::WaitUntilHandled(window, 60000));
    EXPECT_GT(probe.Report("lighting direction click with 2 dropped answers"), 0);
  }
  EXPECT_EQ(KeyboardLightingByte(driver, kLightingDirection), 0xFF) << "the keyboard took the direction";

  driver.Keyboard("latency 50");
  {
    HungWindowProbe probe(window);
    ASSERT_TRUE(AnswerDefaultsYes(driver, *copy, window));
    EXPECT_TRUE(Poll([&] { return IsWindowVisible(progress) != FALSE; }));
    EXPECT_TRUE(Poll([&] { return ShowsAProgressFrame(progress); })) << "the picture shows its frames";
    EXPECT_TRUE(ProgramDriver::WaitUntilHandled(window, 120000));
    EXPECT_GT(probe.Report("panel reset and Apply's upload at 50 ms per report"), 0);
  }
  driver.Keyboard("latency 0");
  EXPECT_EQ(KeyboardLightingByte(driver, kLightingDirection), 0x00) << "the reset's factory direction";
  EXPECT_TRUE(OpenBoxTexts(*copy).empty());
  ProgramDriver::SendCommand(window, kLamp);  // hidden again: the setting outlives this copy
}

TEST(Responsive, ACopyThatDoesNotAnswerIsTakenAsGoneAndTheSecondStartCarriesOn) {
  ProgramDriver driver(true);
  Copy& first = driver.Start(L"/Start");
  HWND hung = driver.MainWindow(first);
  ASSERT_NE(hung, nullptr);
  ASSERT_TRUE(ProgramDriver::WaitUntilHandled(hung));
  ASSERT_NE(SuspendThread(first.process.hThread), static_cast<DWORD>(-1));

  // The second start's own simulated keyboard: the suspended copy holds the first one.
  ProgramDriver other(true);
  Copy& second = other.Start();
  HWND window = other.MainWindow(second, 30000);
  EXPECT_NE(window, nullptr) << "the second start runs as the program";
  if (window) {
    EXPECT_TRUE(ProgramDriver::WaitVisible(window, true)) << "and the keyboard's arrival opens its window";
  }
  EXPECT_TRUE(second.Running());
  ResumeThread(first.process.hThread);
}

TEST(Responsive, LostAndSlowAnswersLeaveTheWindowAnswering) {
  ProgramDriver driver(true);
  Copy* copy = nullptr;
  HWND window = driver.StartWithWindowOpen(copy);
  ASSERT_NE(window, nullptr);

  {
    HungWindowProbe probe(window);
    driver.Keyboard("fault drop 6");
    PostClick(window, IDC_REPORT_2);
    EXPECT_TRUE(ProgramDriver::WaitUntilHandled(window, 60000));
    EXPECT_GT(probe.Report("report-rate click with dropped answers"), 0);
    driver.Keyboard("fault clear");
  }
  if (HWND notice = driver.MessageBoxOf(*copy, 1000)) {  // when the lost answers made the change fail
    PostMessageW(notice, WM_COMMAND, IDOK, 0);
    ASSERT_TRUE(ProgramDriver::WaitVisible(notice, false));
  }

  driver.Keyboard("latency 50");
  {
    HungWindowProbe probe(window);
    ASSERT_TRUE(AnswerDefaultsYes(driver, *copy, window));
    EXPECT_TRUE(ProgramDriver::WaitUntilHandled(window, 120000));
    EXPECT_GT(probe.Report("reset and Apply's upload at 50 ms per report"), 0);
  }

  driver.Keyboard("unplug");
  ASSERT_TRUE(ProgramDriver::WaitForTrayIcon(IDR_MAINFRAME));
  {
    HungWindowProbe probe(window);
    driver.Keyboard("plug");
    EXPECT_TRUE(ProgramDriver::WaitForTrayIcon(IDI_CONNECTED, 120000));
    EXPECT_TRUE(ProgramDriver::WaitUntilHandled(window, 120000));
    EXPECT_GT(probe.Report("arrival snapshot at 50 ms per report"), 0);
  }
  driver.Keyboard("latency 0");
}

// A Restore and the profile manager's Apply write the keyboard off the
// window's thread: at 50 ms per report the window keeps answering.
TEST(Responsive, RestoreAndTheProfileManagersSwitchLeaveTheWindowAnswering) {
  ProgramDriver driver(true);
  Copy* copy = nullptr;
  HWND window = driver.StartWithWindowOpen(copy);
  ASSERT_NE(window, nullptr);
  wchar_t temp[MAX_PATH];
  GetTempPathW(MAX_PATH, temp);
  const std::wstring file =
      WriteChangedProfile(temp, (L"tavrel-responsive-" + std::to_wstring(GetCurrentProcessId()) + L".tvp").c_str(),
                          [](ProfileRecord& r) { EntryAt(r, 0, 0x1E).kind = kKindDisabled; });
  driver.Keyboard("latency 50");
  PostMessageW(window, WM_COMMAND, MAKEWPARAM(ID_FILE_RESTORE, 0), 0);
  ASSERT_TRUE(driver.ChooseFile(*copy, file));
  {
    HungWindowProbe probe(window);  // from the file chosen to the keyboard's last key table
    EXPECT_TRUE(WaitForUpload([&] { return driver.WireLog(); }, 120000));
    EXPECT_TRUE(ProgramDriver::WaitUntilHandled(window, 120000));
    EXPECT_GT(probe.Report("Restore at 50 ms per report"), 0);
  }
  EXPECT_EQ(driver.KeyboardBytes("keymaps", 3 * 19, 3), (std::vector<uint8_t>{0, 0, 0})) << "A is disabled";

  PostClick(window, IDC_PROFILE_NAME);
  HWND dialog = nullptr;
  ASSERT_TRUE(Poll([&] {
    dialog = driver.MessageBoxOf(*copy, 0);
    return dialog && GetDlgItem(dialog, IDC_PROFILE_LIST);
  }));
  ASSERT_TRUE(ProgramDriver::WaitUntilHandled(dialog));
  {
    HungWindowProbe probe(window);
    PostMessageW(dialog, WM_COMMAND, IDOK, 0);  // the keyboard's rows as they are: switch and reload
    EXPECT_TRUE(ProgramDriver::WaitVisible(dialog, false, 120000));
    EXPECT_TRUE(ProgramDriver::WaitUntilHandled(window, 120000));
    EXPECT_GT(probe.Report("profile manager's OK at 50 ms per report"), 0);
  }
  driver.Keyboard("latency 0");
  DeleteFileW(file.c_str());
}

}  // namespace
}  // namespace tavrel::test
