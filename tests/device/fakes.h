// Test doubles of the device link: virtual time over the simulated service, a
// recording main window and a recording wrapper around the simulated service.
#pragma once
#include <atomic>
#include <functional>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

#include "corvex/simulated_service.h"
#include "device/clock.h"
#include "device/collections.h"
#include "device/main_window_port.h"
#include "device/service_abi.h"

namespace tavrel::device::testing {

// Sleeps and timeouts pass in virtual time. A wait first lets the simulated
// service deliver everything queued, so an answer that is coming has arrived.
class VirtualClock : public Clock {
 public:
  void SleepMs(int ms) override {
    Record(ms);
    now_ += ms;
    std::this_thread::sleep_for(std::chrono::microseconds(100));
  }
  WaitResult Wait(AutoResetEvent& event, int timeoutMs) override {
    if (failWaits) return WaitResult::kFailed;
    sim::TheSimulatedService().WaitUntilIdle();
    if (event.WaitFor(0)) return WaitResult::kSignalled;
    now_ += timeoutMs;
    return WaitResult::kTimedOut;
  }
  int64_t NowMs() const { return now_.load(); }
  std::vector<int> Sleeps() const {
    std::lock_guard<std::mutex> hold(lock_);
    return sleeps_;
  }
  std::atomic<bool> failWaits{false};

 private:
  void Record(int ms) {
    std::lock_guard<std::mutex> hold(lock_);
    if (ms != 1 && ms != 50) sleeps_.push_back(ms);  // polls of the workers are not of interest
  }
  mutable std::mutex lock_;
  std::vector<int> sleeps_;
  std::atomic<int64_t> now_{0};
};

// Logs each call in a few words: "close dialogs", "refresh", "open", "lighting",
// "attached", "detached", "signal on", "signal off", "hide", "bank",
// "tell default map unread".
class RecordingWindow : public MainWindowPort {
 public:
  void CloseChildDialogs() override { Log("close dialogs"); }
  void RefreshFromKeyboard() override { Log("refresh"); }
  void OpenWindow() override { Log("open"); }
  void StartLightingRefresh() override { Log("lighting"); }
  void ShowAttached(bool attached) override { Log(attached ? "attached" : "detached"); }
  void ShowSignal(bool on) override { Log(on ? "signal on" : "signal off"); }
  void HideWindow() override { Log("hide"); }
  bool IsInitialised() const override { return initialised.load(); }
  void ShowGKeyBank() override { Log("bank"); }
  void Tell(LinkNotice notice) override {
    switch (notice) {
      case LinkNotice::kDefaultKeyMapUnread: Log("tell default map unread"); break;
    }
  }

  std::vector<std::string> Calls() const {
    std::lock_guard<std::mutex> hold(lock_);
    return calls_;
  }
  void Forget() {
    std::lock_guard<std::mutex> hold(lock_);
    calls_.clear();
  }
  std::atomic<bool> initialised{true};
  // Runs inside every call, before it is logged, on the calling thread.
  std::function<void(const std::string& call)> onCall;

 private:
  void Log(std::string call) {
    if (onCall) onCall(call);
    std::lock_guard<std::mutex> hold(lock_);
    calls_.push_back(std::move(call));
  }
  mutable std::mutex lock_;
  std::vector<std::string> calls_;
};

// The simulated service's functions, recording what the program hands them.
struct ServiceRecord {
  std::mutex lock;
  std::vector<std::string> calls;             // "delete H", "bank 05 03 -> H", "read TAG -> H"
  std::vector<std::vector<uint8_t>> reports;  // every report handed to RequestWriteOne
  service::EventCallback callback = nullptr;
};

ServiceRecord& TheServiceRecord();
void ForgetServiceCalls();
const service::ServiceApi& RecordingServiceApi();
// Hands the link's callback an event as the service would.
int InjectPresence(uint32_t count, uint32_t tag = kTagVendor);
int InjectVendorInput(const uint8_t* bytes, uint32_t length);

}  // namespace tavrel::device::testing
