// The program's link to the keyboard: binds a device service, keeps the standing
// requests, dispatches the service's events, runs the connection and tray-icon
// workers and owns the command channel.
#pragma once
#include <atomic>
#include <condition_variable>
#include <cstdint>
#include <deque>
#include <mutex>

#include "device/answer_channel.h"
#include "device/clock.h"
#include "device/command_exchange.h"
#include "device/keyboard_commands.h"
#include "device/main_window_port.h"
#include "device/protocol_commands.h"
#include "device/service_abi.h"
#include "model/program_state.h"

namespace tavrel::device {

// True when every function the program calls is present and Init(0) is positive.
bool InitialiseService(const service::ServiceApi& api);

class DeviceLink {
 public:
  // The service must already be initialised. One link at a time receives the
  // service's events.
  DeviceLink(const service::ServiceApi& api, ProgramState& state, MainWindowPort& window,
             Clock& clock = TheSystemClock());
  // Deletes the standing requests, ends a running exchange and waits for running
  // workers to end. A worker may be inside a synchronous window call: destroy the
  // link after the window is gone, or from a thread the window does not run on.
  ~DeviceLink();
  DeviceLink(const DeviceLink&) = delete;
  DeviceLink& operator=(const DeviceLink&) = delete;

  // The consumer request, the vendor request, then the device count handed to a
  // connection worker. No keyboard at start sets the start-hidden flag.
  void Start();

  KeyboardCommands& Commands() { return commands_; }
  int DeviceCount() { return exchange_.DeviceCount(); }

  // The window was asked to open while no keyboard is attached. When one is on
  // its way (its arrival queued or being read), the window is opened once the
  // presence events have been handled, and this is true; false when none is.
  bool OpenOnArrival();

  // The window became initialised: a connection worker waiting for it goes on
  // at once instead of at its next look.
  void WindowReady() { windowReady_.Signal(); }

  // Workers that have ended so far, and a wait for a given number (false on timeout).
  uint64_t WorkersFinished() const { return workersFinished_.load(); }
  bool WaitForWorkersFinished(uint64_t count, int timeoutMs);

 private:
  static int OnServiceEvent(service::Event* event);
  void Dispatch(const service::Event& event);
  void OnConsumerEvent(uint16_t code);
  void SendBankReport();
  void IssueStandingRead(const service::Selector& selector, uint32_t tag, uint32_t& handle);

  template <typename Work>
  void StartWorker(Work work);
  // One worker per presence event; they take the events oldest first and one at a
  // time, so that a quick removal and arrival end in the keyboard's real state.
  void StartConnectionWorker(int presence);
  void RunOldestConnectionWorker();
  void RunConnectionWorker(int presence);
  void RunTraySignalWorker(bool on);
  // Waits until the window is initialised, woken by WindowReady and looking
  // again now and then; false when the link is going away.
  bool WaitForWindow();

  const service::ServiceApi api_;  // a copy: callers may pass a temporary
  ProgramState& state_;
  MainWindowPort& window_;
  Clock& clock_;
  AnswerChannel answers_;
  CommandExchange exchange_;
  ProtocolCommands commands_;

  std::mutex requestLock_;  // request handles
  uint32_t consumerHandle_ = 0;
  uint32_t vendorHandle_ = 0;
  uint32_t bankHandle_ = 0;

  std::mutex connectionTurn_;
  std::mutex pendingLock_;
  std::deque<int> pendingPresence_;
  int handlingPresence_ = 0;    // the event a connection worker is handling; guarded by pendingLock_
  bool openOnArrival_ = false;  // guarded by pendingLock_

  AutoResetEvent windowReady_;
  std::atomic<bool> trayWorkerBusy_{false};
  std::atomic<bool> stopping_{false};
  std::mutex workerLock_;
  std::condition_variable workerEnded_;
  int workersRunning_ = 0;
  std::atomic<uint64_t> workersFinished_{0};
};

}  // namespace tavrel::device
