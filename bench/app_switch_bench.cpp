// Figures of per-application profiles under Wine (prints them; not a test):
// two small window programs are brought to the front in turn, and the real
// foreground hook, follower and keyboard-job runner switch the simulated
// keyboard's profile in this process. For each switch:
//  - delivery: from the foreground call to the hook's word reaching the
//    switcher (the system's time, not ours);
//  - own: from there to the keyboard job starting its settings write (the
//    decision, the wait for the jobs, the hand-over to the jobs' thread);
//  - exchange: the settings read and write themselves;
// and, as the baseline of the same run, the same switch with no hook.
// Run: tools/wine-session.sh build/win tools/wine-exec.sh build/win/bin/app_switch_bench.exe
#include <windows.h>

#include <algorithm>
#include <chrono>
#include <functional>
#include <cstdio>
#include <string>
#include <vector>

#include "autoprofile/win/app_profile_switcher.h"
#include "corvex/simulated_service.h"
#include "device/active_profile.h"
#include "device/device_link.h"
#include "device/headless_window.h"
#include "device/keyboard_jobs.h"
#include "mainwnd/win/window_tasks.h"
#include "model/program_state.h"
#include "shell/win/module_folder.h"

namespace {

using namespace tavrel;
using Clock = std::chrono::steady_clock;

double Ms(Clock::time_point from, Clock::time_point to) {
  return std::chrono::duration<double, std::milli>(to - from).count();
}

LRESULT CALLBACK TaskWindow(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
  if (RunWindowTask(message, wParam, lParam)) return 0;
  return DefWindowProcW(window, message, wParam, lParam);
}

struct FrontProgram {
  PROCESS_INFORMATION process{};
  HWND window = nullptr;
  FrontProgram(const std::wstring& folder, const wchar_t* exe, const wchar_t* title, int x) {
    std::wstring line = L"\"" + folder + exe + L"\" " + title + L" " + std::to_wstring(x) + L" 860";
    STARTUPINFOW startup{};
    startup.cb = sizeof startup;
    if (!CreateProcessW(nullptr, line.data(), nullptr, nullptr, FALSE, 0, nullptr, nullptr, &startup, &process)) return;
    for (int i = 0; i < 200 && !window; ++i, Sleep(25)) window = FindWindowW(L"TavrelFrontWindow", title);
  }
  ~FrontProgram() {
    if (window) PostMessageW(window, WM_CLOSE, 0, 0);
    if (process.hProcess) {
      if (WaitForSingleObject(process.hProcess, 5000) != WAIT_OBJECT_0) TerminateProcess(process.hProcess, 1);
      CloseHandle(process.hProcess);
      CloseHandle(process.hThread);
    }
  }
};

// The switcher's host as the main window is one, without a window: the
// decision and the switch run as keyboard jobs on a thread of their own.
class BenchHost final : public CAppProfileSwitcher::Host {
 public:
  BenchHost(HWND tasks, ProgramState& state, device::KeyboardCommands& commands)
      : state_(state),
        commands_(commands),
        jobs_([tasks](device::KeyboardJobs::Task task) { return PostWindowTask(tasks, std::move(task)); },
              [](bool) {}) {}
  void SetSwitcher(CAppProfileSwitcher* switcher) { switcher_ = switcher; }

  autoprofile::SwitchConditions SwitchConditions() override { return {true, false, false, state_.activeProfile}; }
  void AskForDecision() override {
    heard = Clock::now();
    static const char kDecision = 0;
    jobs_.WhenIdle([this] { switcher_->DecideNow(); }, &kDecision);
  }
  void SwitchProfile(int profile) override {
    jobs_.Run(
        [this, profile] {
          started = Clock::now();
          device::SetActiveProfile(state_, commands_, profile);
          written = Clock::now();
        },
        [this] { done = true; });
  }

  Clock::time_point heard, started, written;
  bool done = false;

 private:
  ProgramState& state_;
  device::KeyboardCommands& commands_;
  CAppProfileSwitcher* switcher_ = nullptr;
  device::KeyboardJobs jobs_;
};

void Pump(const std::function<bool()>& until, DWORD timeoutMs) {
  const DWORD start = GetTickCount();
  MSG message;
  while (!until() && GetTickCount() - start < timeoutMs) {
    if (MsgWaitForMultipleObjects(0, nullptr, FALSE, 10, QS_ALLINPUT) == WAIT_OBJECT_0) {
      while (PeekMessageW(&message, nullptr, 0, 0, PM_REMOVE)) DispatchMessageW(&message);
    }
  }
}

struct Figures {
  std::vector<double> values;
  void Add(double value) { values.push_back(value); }
  double Median() {
    std::sort(values.begin(), values.end());
    return values.empty() ? 0 : values[values.size() / 2];
  }
  double Max() const { return values.empty() ? 0 : *std::max_element(values.begin(), values.end()); }
};

}  // namespace

int main() {
  const std::wstring folder = ModuleFolder();

  WNDCLASSW taskClass{};
  taskClass.lpfnWndProc = TaskWindow;
  taskClass.lpszClassName = L"TavrelBenchTasks";
  RegisterClassW(&taskClass);
  HWND tasks = CreateWindowW(L"TavrelBenchTasks", L"", 0, 0, 0, 0, 0, HWND_MESSAGE, nullptr, nullptr, nullptr);

  sim::SimulatedService& service = sim::TheSimulatedService();
  service.Reset();
  device::HeadlessWindow headless;
  ProgramState state;
  state.startHidden = true;
  device::DeviceLink link(sim::SimulatedServiceApi(), state, headless);
  link.Start();
  service.WaitUntilIdle();
  link.WaitForWorkersFinished(1, 10000);

  // The baseline: the switch's exchange alone.
  Figures alone;
  for (int i = 0; i < 40; ++i) {
    const auto start = Clock::now();
    device::SetActiveProfile(state, link.Commands(), i % 3);
    alone.Add(Ms(start, Clock::now()));
  }
  device::SetActiveProfile(state, link.Commands(), 0);

  FrontProgram one(folder, L"front_window_one.exe", L"One", 0), two(folder, L"front_window_two.exe", L"Two", 240);
  if (!one.window || !two.window) {
    std::printf("the window programs did not start\n");
    return 1;
  }
  BenchHost host(tasks, state, link.Commands());
  CAppProfileSwitcher switcher(host, GetCurrentProcessId());
  host.SetSwitcher(&switcher);
  autoprofile::AppRuleSet rules;
  rules.enabled = true;
  rules.rules = {{u"front_window_one.exe", u"", 2}, {u"front_window_two.exe", u"", 1}};
  switcher.SetRules(rules);
  Pump([] { return false; }, 300);

  Figures delivery, own, exchange, total;
  int missed = 0;
  for (int i = 0; i < 40; ++i) {
    const bool first = i % 2 == 0;
    host.done = false;
    const auto asked = Clock::now();
    SetForegroundWindow(first ? one.window : two.window);
    Pump([&] { return host.done; }, 3000);
    if (!host.done || state.activeProfile != (first ? 2 : 1)) {
      ++missed;
      continue;
    }
    delivery.Add(Ms(asked, host.heard));
    own.Add(Ms(host.heard, host.started));
    exchange.Add(Ms(host.started, host.written));
    total.Add(Ms(asked, host.written));
    Pump([] { return false; }, 50);
  }
  std::printf("switches measured: %zu (missed %d)\n", own.values.size(), missed);
  std::printf("hook delivery (system):           median %.2f ms, max %.2f ms\n", delivery.Median(), delivery.Max());
  std::printf("own time to the settings write:   median %.2f ms, max %.2f ms (goal <= 50 ms)\n", own.Median(),
              own.Max());
  std::printf(
      "exchange (settings read + write): median %.2f ms, max %.2f ms; baseline without the hook: median "
      "%.2f ms, max %.2f ms\n",
      exchange.Median(), exchange.Max(), alone.Median(), alone.Max());
  std::printf("foreground call to written:       median %.2f ms, max %.2f ms\n", total.Median(), total.Max());
  switcher.SetRules({});
  return missed == 0 ? 0 : 1;
}
