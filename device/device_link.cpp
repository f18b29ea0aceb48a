/*
 * Binds a device service to one live link: the constructor registers the link for the context-free
 * callback, Start issues the standing consumer and vendor reads and queues the first presence
 * value, and Dispatch routes each event to the answer channel, a consumer-code handler or a new
 * connection worker. Workers run as detached threads counted under workerLock_; the destructor
 * sets the stopping flag, wakes waiting workers, deletes the requests, unregisters the link and
 * blocks until the count is zero.
 */
#include "device/device_link.h"

#include <chrono>
#include <system_error>
#include <thread>

#include "device/collections.h"
#include "device/request_id.h"
#include "model/little_endian.h"

namespace tavrel::device {
namespace {

// The service's callback carries no context: it reaches the one live link here.
// Re-entrant: the service may call back from inside a request the callback makes.
std::recursive_mutex g_eventLock;
DeviceLink* g_link = nullptr;

}  // namespace

bool InitialiseService(const service::ServiceApi& api) {
  // The && chain checks every function pointer first, so Init is never called on a service missing
  // one of them.
  return api.Init && api.RequestGetDeviceCount && api.RequestAsyncRead && api.RequestStatusWrite &&
         api.RequestWriteOne && api.DeleteRequestFromUnitId && api.Init(0) > 0;
}

DeviceLink::DeviceLink(const service::ServiceApi& api, ProgramState& state, MainWindowPort& window, Clock& clock)
    : api_(api),
      state_(state),
      window_(window),
      clock_(clock),
      exchange_(api_, answers_, clock),
      commands_(exchange_, state.panelProfile) {
  // Registering under the event lock means a callback running at that moment sees either the old
  // link or this fully built one.
  std::lock_guard<std::recursive_mutex> hold(g_eventLock);
  g_link = this;
}

DeviceLink::~DeviceLink() {
  stopping_.store(true);
  windowReady_.Signal();  // a worker waiting for the window sees the link going
  answers_.Close();       // a worker inside an exchange ends it now
  {
    std::lock_guard<std::mutex> hold(requestLock_);
    for (uint32_t* handle : {&consumerHandle_, &vendorHandle_, &bankHandle_}) {
      api_.DeleteRequestFromUnitId(*handle);
      *handle = 0;
    }
  }
  {
    std::lock_guard<std::recursive_mutex> hold(g_eventLock);
    if (g_link == this) g_link = nullptr;
  }
  std::unique_lock<std::mutex> hold(workerLock_);
  // Only after this wait may the members the workers use be destroyed; a worker inside a window
  // call holds it up.
  workerEnded_.wait(hold, [this] { return workersRunning_ == 0; });
}

void DeviceLink::IssueStandingRead(const service::Selector& selector, uint32_t tag, uint32_t& handle) {
  std::lock_guard<std::mutex> hold(requestLock_);
  api_.DeleteRequestFromUnitId(handle);
  handle = 0;
  const uint32_t id = RequestId().Add(selector).AddCallback(&OnServiceEvent).AddU32(tag).Value();
  api_.RequestAsyncRead(&selector, &OnServiceEvent, tag, id, &handle);
}

void DeviceLink::Start() {
  IssueStandingRead(kConsumerCollection, kTagConsumer, consumerHandle_);
  IssueStandingRead(kVendorCollection, kTagVendor, vendorHandle_);
  const int count = DeviceCount();
  // A count of zero or below, failure included, is queued as 0 (absent), and the start-hidden flag
  // set here keeps a later arrival from opening the window.
  if (count <= 0) state_.startHidden.store(true);
  const int presence = count > 0 ? count : 0;
  StartConnectionWorker(presence);
}

int DeviceLink::OnServiceEvent(service::Event* event) {
  std::lock_guard<std::recursive_mutex> hold(g_eventLock);
  if (g_link != nullptr && event != nullptr) g_link->Dispatch(*event);
  return 1;
}

void DeviceLink::Dispatch(const service::Event& event) {
  if (event.request == nullptr) return;
  const service::RequestDescriptor& request = *event.request;
  if (event.kind == service::kEventInput && request.tag == kTagConsumer) {
    const service::ConsumerInput* input = request.consumer;
    if (input == nullptr || input->bytes == nullptr || input->length < 2) return;
    OnConsumerEvent(ReadU16(input->bytes));
  } else if (event.kind == service::kEventInput && request.tag == kTagVendor) {
    // For vendor input the descriptor's value carries the byte count; Deliver ignores it unless an
    // exchange is awaiting an answer.
    answers_.Deliver(request.data, request.value);
  } else if (event.kind == service::kEventPresence && request.tag == kTagVendor) {
    const int presence = static_cast<int>(request.value);
    StartConnectionWorker(presence);
  }
}

void DeviceLink::OnConsumerEvent(uint16_t code) {
  switch (code) {
    case kEventBankToggle:
      // Each toggle flips bit 0 of the bank flags, and the new flags are sent as the bank report
      // before the window shows the bank.
      state_.mirror.bankReportFlags.fetch_xor(1);
      SendBankReport();
      window_.ShowGKeyBank();
      break;
    case kEventLightingChanged: window_.StartLightingRefresh(); break;
    case kEventTraySignalOn: StartWorker([this] { RunTraySignalWorker(true); }); break;
    case kEventTraySignalOff: StartWorker([this] { RunTraySignalWorker(false); }); break;
    default: break;
  }
}

void DeviceLink::SendBankReport() {
  const uint8_t report[2] = {KeyboardMirror::kBankReportId, state_.mirror.bankReportFlags.load()};
  std::lock_guard<std::mutex> hold(requestLock_);
  api_.DeleteRequestFromUnitId(bankHandle_);
  bankHandle_ = 0;
  const uint32_t id =
      RequestId().Add(kBankCollection).AddCallback(&OnServiceEvent).AddU32(kTagBank).Add(report, sizeof report).Value();
  api_.RequestStatusWrite(&kBankCollection, &OnServiceEvent, kTagBank, report, sizeof report, id, &bankHandle_);
}

template <typename Work>
void DeviceLink::StartWorker(Work work) {
  {
    std::lock_guard<std::mutex> hold(workerLock_);
    ++workersRunning_;
  }
  // finish runs once per started worker, on the worker thread or right here when no thread could
  // be made, so the running count returns to zero for the destructor.
  auto finish = [this] {
    std::lock_guard<std::mutex> hold(workerLock_);
    --workersRunning_;
    workersFinished_.fetch_add(1);
    workerEnded_.notify_all();
  };
  try {
    std::thread([work, finish] {
      work();
      finish();
    }).detach();
  } catch (const std::system_error&) {
    finish();  // no thread: the event is lost, as when the service drops it
  }
}

void DeviceLink::StartConnectionWorker(int presence) {
  {
    std::lock_guard<std::mutex> hold(pendingLock_);
    // The value is queued before its worker starts; since each worker takes the oldest queued
    // value, events are handled in arrival order even if the threads run out of order.
    pendingPresence_.push_back(presence);
  }
  ++state_.mirror.presenceEvents;
  StartWorker([this] { RunOldestConnectionWorker(); });
}

bool DeviceLink::WaitForWorkersFinished(uint64_t count, int timeoutMs) {
  std::unique_lock<std::mutex> hold(workerLock_);
  // The count is compared with the running total, so a caller waiting for one more worker passes
  // WorkersFinished() + 1 taken beforehand.
  return workerEnded_.wait_for(hold, std::chrono::milliseconds(timeoutMs),
                               [&] { return workersFinished_.load() >= count; });
}

}  // namespace tavrel::device
