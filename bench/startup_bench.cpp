// Start-up under Wine, side by side in one run. Prints figures and fails only
// when a program does not start:
//  - Tavrel.exe with the keyboard plugged in, until its main window is shown
//    and drawn, and its drawing is on the screen, against a program that only
//    shows the main window's dialog template (the floor of that window), both
//    started and waited for alike.
//    The floor carries the program's manifest, so its controls are the same
//    common controls; the same floor without it (the system's first version
//    of the controls, quicker to make) is timed too, for comparison;
//  - Tavrel.exe /Start, until its tray icon shows, against an empty dialog
//    program (the floor of any program's start).
// The programs take turns, so a passing load meets them alike; one warm-up
// round is not counted. The figures also land in startup-bench.txt in the
// build folder.
// With TAVREL_BENCH_BASELINE naming a folder that holds another build's
// Tavrel.exe (with its files), that copy takes its turn in every round too,
// so a change is timed against the build before it under the same load;
// TAVREL_BENCH_ROUNDS asks for more rounds than the five.
#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <functional>
#include <string>
#include <vector>

#include "shell/private_messages.h"
#include "testkit/win/program_driver.h"

namespace tavrel::test {
namespace {

using Clock = std::chrono::steady_clock;

constexpr int kRounds = 5;  // TAVREL_BENCH_ROUNDS may ask for more
constexpr DWORD kPatienceMs = 20000;

double SecondsSince(Clock::time_point start) { return std::chrono::duration<double>(Clock::now() - start).count(); }

// Polls every 2 ms until `done` holds; false when it does not within kPatienceMs.
bool PollUntil(const std::function<bool()>& done) {
  const auto start = Clock::now();
  while (!done()) {
    if (SecondsSince(start) * 1000 > kPatienceMs) return false;
    Sleep(2);
  }
  return true;
}

HWND FirstVisibleWindowOf(DWORD processId) {
  const std::vector<HWND> windows = ProgramDriver::WindowsOf(processId, nullptr, true);
  return windows.empty() ? nullptr : windows.front();
}

// The copy's 'MAIN' window, shown or not (null before it exists).
HWND MainWindowOf(const Copy& copy) {
  for (HWND window : ProgramDriver::WindowsOf(copy.process.dwProcessId, nullptr, false)) {
    if (GetWindowLongPtrW(window, GWLP_USERDATA) == kMainWindowMarker) return window;
  }
  return nullptr;
}

bool TrayShown() {
  HWND tray = FindWindowW(nullptr, L"Wine System Tray");
  return tray && IsWindowVisible(tray);
}

void EndCopy(Copy& copy, HWND window) {
  if (window) SendMessageTimeoutW(window, kMsgKill, kTagKill, 0, SMTO_ABORTIFHUNG, 5000, nullptr);
  if (copy.Wait(10000) < 0) TerminateProcess(copy.process.hProcess, 99);
}

// Seconds from the start of a dialog program of the bin folder until its
// dialog is shown and drawn; negative when it does not show.
double TimeDialogProgram(const wchar_t* program) {
  std::wstring commandLine = L"\"" + ProgramDriver::BinFolder() + program + L"\"";
  STARTUPINFOW startup{};
  startup.cb = sizeof startup;
  Copy copy;
  const auto start = Clock::now();
  if (!CreateProcessW(nullptr, commandLine.data(), nullptr, nullptr, FALSE, 0, nullptr, nullptr, &startup,
                      &copy.process)) {
    return -1;
  }
  HWND dialog = nullptr;
  const bool shown = PollUntil([&] { return (dialog = FirstVisibleWindowOf(copy.process.dwProcessId)) != nullptr; }) &&
                     ProgramDriver::WaitUntilHandled(dialog);
  const double seconds = SecondsSince(start);
  if (dialog) PostMessageW(dialog, WM_CLOSE, 0, 0);
  if (copy.Wait(10000) < 0) TerminateProcess(copy.process.hProcess, 99);
  return shown ? seconds : -1;
}

// The baseline folder (ending in a backslash), or empty when none is named.
std::wstring BaselineFolder() {
  const char* folder = std::getenv("TAVREL_BENCH_BASELINE");
  if (!folder || !*folder) return L"";
  std::wstring wide(folder, folder + std::strlen(folder));
  if (wide.back() != L'\\' && wide.back() != L'/') wide += L'\\';
  return wide;
}

// Whether the middle of the window shows on the screen: Wine puts what a
// window drew there once the window's thread is idle, which may come just
// after the thread answered. Nothing of the skin is pure black.
bool MiddleOnScreen(HWND window) {
  RECT area{};
  GetWindowRect(window, &area);
  const LONG x = (area.left + area.right) / 2, y = (area.top + area.bottom) / 2;
  const std::vector<uint32_t> pixels = ProgramDriver::ScreenPixels(RECT{x - 4, y - 4, x + 4, y + 4});
  return std::any_of(pixels.begin(), pixels.end(), [](uint32_t pixel) { return pixel != 0; });
}

// Seconds until the keyboard's arrival has opened the main window and it is
// drawn, on the screen too (the floors are not held to that last step, which
// only counts against Tavrel.exe); `folder` as for ProgramDriver::Start.
double TimeMainWindow(ProgramDriver& driver, const std::wstring& folder = L"") {
  const auto start = Clock::now();
  Copy& copy = driver.Start(L"", folder);
  HWND window = nullptr;
  const bool shown = PollUntil([&] {
                       window = MainWindowOf(copy);
                       return window && IsWindowVisible(window);
                     }) &&
                     ProgramDriver::WaitUntilHandled(window) && PollUntil([&] { return MiddleOnScreen(window); });
  const double seconds = SecondsSince(start);
  EndCopy(copy, window);
  return shown ? seconds : -1;
}

// Seconds until a "/Start" copy's icon shows in the tray window, which Wine
// shows only while it holds an icon.
double TimeTrayIcon(ProgramDriver& driver, const std::wstring& folder = L"") {
  if (!PollUntil([] { return !TrayShown(); })) return -1;
  const auto start = Clock::now();
  Copy& copy = driver.Start(L"/Start", folder);
  const bool shown = PollUntil(TrayShown);
  const double seconds = SecondsSince(start);
  HWND window = nullptr;
  PollUntil([&] { return (window = MainWindowOf(copy)) != nullptr; });
  EndCopy(copy, window);
  return shown ? seconds : -1;
}

struct Figures {
  std::vector<double> samples;
  void Add(double seconds) { samples.push_back(seconds); }
  double Median() const {
    std::vector<double> sorted = samples;
    std::sort(sorted.begin(), sorted.end());
    const size_t n = sorted.size();
    return n % 2 ? sorted[n / 2] : (sorted[n / 2 - 1] + sorted[n / 2]) / 2;
  }
  std::string Line(const char* what) const {
    char line[160];
    std::snprintf(line, sizeof line, "  %-34s %6.3f s  (%.3f .. %.3f, %zu runs)\n", what, Median(),
                  *std::min_element(samples.begin(), samples.end()), *std::max_element(samples.begin(), samples.end()),
                  samples.size());
    return line;
  }
};

// Each round's figure over the baseline's of the same round: the two met
// nearly the same load, which the medians over all rounds do not ensure.
Figures RatioOfRounds(const Figures& figures, const Figures& baseline) {
  Figures ratios;
  for (size_t i = 0; i < figures.samples.size() && i < baseline.samples.size(); ++i) {
    ratios.Add(figures.samples[i] / baseline.samples[i]);
  }
  return ratios;
}

std::string Ratio(const char* what, double ratio, double goal) {
  char line[160];
  std::snprintf(line, sizeof line, "  %-34s %6.2f x  (goal <= %.1f x)\n", what, ratio, goal);
  return line;
}

constexpr wchar_t kEmptyDialog[] = L"empty_dialog.exe";
constexpr wchar_t kTemplateDialog[] = L"template_dialog.exe";
constexpr wchar_t kClassicTemplateDialog[] = L"template_dialog_classic.exe";

TEST(StartupBench, MainWindowAndTrayIconAgainstTheirFloors) {
  ProgramDriver driver(true);
  // The first programs of a session start Wine's own; not counted.
  ASSERT_GT(TimeDialogProgram(kEmptyDialog), 0) << "the empty dialog program did not show";
  ASSERT_GT(TimeDialogProgram(kTemplateDialog), 0) << "the template-only program did not show";
  ASSERT_GT(TimeDialogProgram(kClassicTemplateDialog), 0) << "the classic template-only program did not show";
  ASSERT_GT(TimeMainWindow(driver), 0) << "Tavrel.exe did not open its window";
  ASSERT_GT(TimeTrayIcon(driver), 0) << "Tavrel.exe /Start did not show its tray icon";
  const std::wstring baseline = BaselineFolder();
  if (!baseline.empty()) {
    ASSERT_GT(TimeMainWindow(driver, baseline), 0) << "the baseline Tavrel.exe did not open its window";
  }

  Figures floor, templateFloor, classicTemplateFloor, window, tray, baselineWindow, baselineTray;
  const char* roundsAsked = std::getenv("TAVREL_BENCH_ROUNDS");
  const int rounds = std::max(kRounds, roundsAsked ? std::atoi(roundsAsked) : 0);
  for (int round = 0; round < rounds; ++round) {
    templateFloor.Add(TimeDialogProgram(kTemplateDialog));
    classicTemplateFloor.Add(TimeDialogProgram(kClassicTemplateDialog));
    window.Add(TimeMainWindow(driver));
    if (!baseline.empty()) baselineWindow.Add(TimeMainWindow(driver, baseline));
    floor.Add(TimeDialogProgram(kEmptyDialog));
    tray.Add(TimeTrayIcon(driver));
    if (!baseline.empty()) baselineTray.Add(TimeTrayIcon(driver, baseline));
  }
  for (const Figures* figures :
       {&floor, &templateFloor, &classicTemplateFloor, &window, &tray, &baselineWindow, &baselineTray}) {
    ASSERT_TRUE(std::all_of(figures->samples.begin(), figures->samples.end(), [](double s) { return s > 0; }))
        << "a program did not start";
  }

  std::string report = "Start-up under Wine, median of each (fastest .. slowest):\n";
  report += floor.Line("empty dialog, shown and drawn");
  report += templateFloor.Line("main template only, shown and drawn");
  report += classicTemplateFloor.Line("  the same, first common controls");
  report += window.Line("Tavrel.exe, main window drawn");
  report += tray.Line("Tavrel.exe /Start, tray icon shown");
  report += Ratio("main window / template only", window.Median() / templateFloor.Median(), 1.5);
  report += Ratio("  / the same, first common controls", window.Median() / classicTemplateFloor.Median(), 1.5);
  report += Ratio("tray icon / empty dialog", tray.Median() / floor.Median(), 1.3);
  if (!baseline.empty()) {
    report += baselineWindow.Line("baseline, main window drawn");
    report += baselineTray.Line("baseline /Start, tray icon shown");
    report += Ratio("main window / baseline's", window.Median() / baselineWindow.Median(), 1.0);
    report += Ratio("  median of the rounds' ratios", RatioOfRounds(window, baselineWindow).Median(), 1.0);
    report += Ratio("tray icon / baseline's", tray.Median() / baselineTray.Median(), 1.0);
    report += Ratio("  median of the rounds' ratios", RatioOfRounds(tray, baselineTray).Median(), 1.0);
  }
  std::fputs(report.c_str(), stdout);
  std::fflush(stdout);
  if (FILE* file = _wfopen((ProgramDriver::BinFolder() + L"..\\startup-bench.txt").c_str(), L"w")) {
    std::fputs(report.c_str(), file);
    std::fclose(file);
  }
}

}  // namespace
}  // namespace tavrel::test
