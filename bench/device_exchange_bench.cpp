// Figures of the command exchange (prints them; not a test):
//  - exchanges per second through the simulated device service (answers come
//    back on its delivery thread), zero latency;
//  - the program's own cost per exchange, over a service that answers at once on
//    the caller's thread, so nearly all the time measured is the link's own;
//  - a 512-byte key-table write with 1 ms per report against its floor, sampled
//    until the verdict against the 5 % goal is clear.
#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdio>
#include <vector>

#include "corvex/simulated_service.h"
#include "device/collections.h"
#include "device/device_link.h"
#include "device/headless_window.h"
#include "model/program_state.h"
#include "sim/keyboard_simulator.h"

namespace {

using namespace tavrel;
using Clock = std::chrono::steady_clock;

// A service that echoes every report at once, on the caller's thread.
service::EventCallback g_echoTarget = nullptr;
int EchoInit(int) { return 1; }
int EchoCount(const service::Selector*, void*, uint32_t, uint32_t, void*) { return 1; }
int EchoRead(const service::Selector*, service::EventCallback callback, uint32_t tag, uint32_t, uint32_t* handle) {
  if (tag == device::kTagVendor) g_echoTarget = callback;
  *handle = 1;
  return 1;
}
int EchoStatusWrite(const service::Selector*, service::EventCallback, uint32_t, const void*, uint32_t, uint32_t,
                    uint32_t* handle) {
  *handle = 2;
  return 1;
}
int EchoWriteOne(const service::Selector*, void*, uint32_t, const uint8_t* report, uint32_t length, uint32_t, void*) {
  service::RequestDescriptor request{device::kTagVendor, length, report, 0, nullptr};
  service::Event event{service::kEventInput, 0, &request};
  g_echoTarget(&event);
  return 1;
}
int EchoDelete(uint32_t) { return 1; }

service::ServiceApi EchoApi() {
  service::ServiceApi api;
  api.Init = &EchoInit;
  api.RequestGetDeviceCount = &EchoCount;
  api.RequestAsyncRead = &EchoRead;
  api.RequestStatusWrite = &EchoStatusWrite;
  api.RequestWriteOne = &EchoWriteOne;
  api.DeleteRequestFromUnitId = &EchoDelete;
  return api;
}

constexpr double kGoalRatio = 1.05;
constexpr int kMinSamples = 30;
constexpr int kMaxSamples = 400;

struct Estimate {
  double mean;
  double halfWidth;  // of the 95 % confidence interval of the mean
  int samples;
};

// Samples until the confidence interval of the mean lies wholly on one side of
// the goal, so the verdict is the samples' and not the noise's.
template <typename Sample>
Estimate SampleUntilDecided(Sample sample, double goal) {
  double sum = 0, squares = 0;
  for (int n = 1;; ++n) {
    const double value = sample();
    sum += value;
    squares += value * value;
    const double mean = sum / n;
    const double variance = n > 1 ? std::max(0.0, (squares - n * mean * mean) / (n - 1)) : 0;
    const double halfWidth = 1.96 * std::sqrt(variance / n);
    const bool decided = mean + halfWidth <= goal || mean - halfWidth > goal;
    if ((n >= kMinSamples && decided) || n == kMaxSamples) return {mean, halfWidth, n};
  }
}

double MicrosPerExchange(device::DeviceLink& link, int count) {
  const auto start = Clock::now();
  for (int i = 0; i < count; ++i) link.Commands().Begin();
  return std::chrono::duration<double, std::micro>(Clock::now() - start).count() / count;
}

}  // namespace

int main() {
  device::HeadlessWindow window;

  {
    ProgramState state;
    state.startHidden = true;
    const service::ServiceApi api = EchoApi();
    device::DeviceLink link(api, state, window);
    link.Start();
    link.WaitForWorkersFinished(1, 10000);
    MicrosPerExchange(link, 1000);  // warm-up
    const double own = MicrosPerExchange(link, 100000);
    std::printf("own cost per exchange (instant service): %.2f us (goal < 50 us)\n", own);
  }

  sim::SimulatedService& service = sim::TheSimulatedService();
  service.Reset();
  ProgramState state;
  state.startHidden = true;
  device::DeviceLink link(sim::SimulatedServiceApi(), state, window);
  link.Start();
  service.WaitUntilIdle();
  link.WaitForWorkersFinished(1, 10000);

  MicrosPerExchange(link, 1000);
  const double through = MicrosPerExchange(link, 20000);
  std::printf("exchanges per second (simulated service, zero latency): %.0f (%.2f us each)\n", 1e6 / through, through);

  service.Keyboard().SetLatency(std::chrono::milliseconds(1));
  std::vector<uint8_t> table(512, 0x02);
  const double floorMs = 10 * 1.0;  // ten reports, 1 ms each
  const Estimate write = SampleUntilDecided(
      [&] {
        const auto start = Clock::now();
        link.Commands().WriteKeyMap(table.data(), 0);
        return std::chrono::duration<double, std::milli>(Clock::now() - start).count() / floorMs;
      },
      kGoalRatio);
  std::printf("512-byte key-table write, 1 ms per report, floor %.0f ms: ratio %.3f +- %.3f (95 %%, %d samples): %s\n",
              floorMs, write.mean, write.halfWidth, write.samples,
              write.mean + write.halfWidth <= kGoalRatio  ? "within the goal of 1.05"
              : write.mean - write.halfWidth > kGoalRatio ? "above the goal of 1.05"
                                                          : "undecided against the goal of 1.05");
  service.Keyboard().SetLatency(std::chrono::milliseconds(0));
  return 0;
}
