/*
 * Backs the device-service functions with a KeyboardSimulator. Selectors map to one of three
 * collections, reads and bank writes are kept as numbered requests, and reports, presence changes
 * and event codes become queued closures. One delivery thread per generation runs that queue and
 * calls the standing reads' callbacks outside both locks, so a callback may call back into the
 * service. requestsLock_ guards the requests, presence and state-file fields, while queueLock_
 * guards the queue, busy flag, generation and thread. After writes the memory is saved to the
 * state file, and it is reloaded from that file when saving fails.
 */
#include "corvex/simulated_service.h"

#include <algorithm>

#include "corvex/state_file_lock.h"
#include "device/request_id.h"
#include "model/file_io.h"
#include "sim/keyboard_simulator.h"

namespace tavrel::sim {
namespace {

using service::Event;
using service::RequestDescriptor;
using service::Selector;

constexpr uint16_t kVendorId = 0x0C45;
constexpr uint16_t kProductId = 0x7505;

}  // namespace

SimulatedService::SimulatedService() : keyboard_(std::make_unique<KeyboardSimulator>()) {}

SimulatedService::~SimulatedService() { Shutdown(); }

KeyboardSimulator& SimulatedService::Keyboard() { return *keyboard_; }

// Returns kNone for a null selector, another device, or any usage pair outside the three listed.
// This lets every Request* entry point refuse such selectors with one comparison.
SimulatedService::Collection SimulatedService::CollectionOf(const Selector* selector) {
  if (selector == nullptr || selector->vendorId != kVendorId || selector->productId != kProductId)
    return Collection::kNone;
  if (selector->usagePage == 0xFF1C && selector->usage == 0x0092) return Collection::kVendor;
  if (selector->usagePage == 0x000C && selector->usage == 0x0001) return Collection::kConsumer;
  if (selector->usagePage == 0x0008 && selector->usage == 0x0089) return Collection::kBank;
  return Collection::kNone;
}

void SimulatedService::Plug() {
  {
    std::lock_guard<std::mutex> hold(requestsLock_);
    // Presence flips under the lock and the event is queued outside it. A second Plug while
    // plugged queues nothing, so reads see one presence event per change.
    if (presence_ == 1) return;
    presence_ = 1;
  }
  Enqueue([this] { DeliverPresence(1); });
}

void SimulatedService::Unplug() {
  {
    std::lock_guard<std::mutex> hold(requestsLock_);
    if (presence_ == 0) return;
    presence_ = 0;
  }
  // The save runs on the calling thread, before the absence event is queued for any read.
  if (keyboard_->PowerDown()) KeepMemory();  // a session left open by the unplug
  Enqueue([this] { DeliverPresence(0); });
}

int SimulatedService::PresenceCount() const {
  std::lock_guard<std::mutex> hold(requestsLock_);
  return presence_;
}

void SimulatedService::PressBankKey() { SendEventCode(kEventBankKey); }

void SimulatedService::SendEventCode(uint16_t code) {
  if (PresenceCount() == 0) return;  // an absent keyboard has no keys to press
  // The report bytes are built now on the caller's thread; only their delivery waits for the
  // delivery thread.
  Enqueue([this, bytes = keyboard_->ConsumerReport(code)] { DeliverConsumer(bytes); });
}

SimulatedService::StateFile SimulatedService::UseStateFile(const std::string& path) {
  // Reusing the held lock when the same path comes again is needed, because a second StateFileLock
  // on the same file in this process would conflict with the first and report kInUse.
  std::unique_ptr<StateFileLock> lock;
  {
    std::lock_guard<std::mutex> hold(requestsLock_);
    if (!path.empty() && path == statePath_) lock = std::move(stateLock_);  // already ours
  }
  if (!path.empty() && !lock) {
    lock = std::make_unique<StateFileLock>(path);
    // Returning here leaves statePath_ and stateLock_ untouched, so the service keeps the file it
    // had. The held lock was moved out only when the path matched, and in that case this branch is
    // skipped.
    if (!lock->Held()) return lock->InUse() ? StateFile::kInUse : StateFile::kNoLock;
  }
  StateFile use = StateFile::kNone;
  if (!path.empty()) {
    RemoveLeftoverTemporaries(path);
    // kInvalid versus kMissing is decided only after LoadState fails: an existing file that does
    // not load is invalid, an absent one is missing. An empty path skips all of this and yields
    // kNone.
    use = keyboard_->LoadState(path) ? StateFile::kLoaded
          : FileExists(path)         ? StateFile::kInvalid
                                     : StateFile::kMissing;
  }
  // Assigning stateLock_ destroys the previous lock only after the new one is held. With an empty
  // path lock is null, so this releases the old file.
  std::lock_guard<std::mutex> hold(requestsLock_);
  statePath_ = path;
  stateLock_ = std::move(lock);
  return use;
}

int SimulatedService::RequestCount() const {
  std::lock_guard<std::mutex> hold(requestsLock_);
  return static_cast<int>(requests_.size());
}

int SimulatedService::Init(int) {
  // Init reports success unconditionally; the closure does nothing except make Enqueue start a
  // thread.
  Enqueue([] {});  // starts the delivery thread
  return 1;
}

int SimulatedService::RequestGetDeviceCount(const Selector* selector) {
  if (CollectionOf(selector) == Collection::kNone) return 0;
  return PresenceCount();
}

uint32_t SimulatedService::AddRequest(Collection collection, service::EventCallback callback, uint32_t tag) {
  std::lock_guard<std::mutex> hold(requestsLock_);
  const uint32_t handle = nextHandle_++;
  // Handles count up from 1; after handle 0xFFFFFFFF the counter wraps to 0 and is moved on to 1.
  if (nextHandle_ == 0) nextHandle_ = 1;  // handle 0 means "none"
  requests_.push_back({handle, collection, callback, tag});
  return handle;
}

int SimulatedService::RequestAsyncRead(const Selector* selector, service::EventCallback callback, uint32_t tag,
                                       uint32_t* handle) {
  const Collection collection = CollectionOf(selector);
  // A read needs a callback and a place for its handle. It registers even while unplugged, so a
  // later Plug reaches it.
  if (collection == Collection::kNone || callback == nullptr || handle == nullptr) return 0;
  *handle = AddRequest(collection, callback, tag);
  return 1;
}

int SimulatedService::RequestStatusWrite(const Selector* selector, service::EventCallback, uint32_t tag,
                                         const void* data, uint32_t length, uint32_t* handle) {
  const Collection collection = CollectionOf(selector);
  // Only the bank collection takes status writes, and only while plugged. The report reaches the
  // keyboard at once on the caller's thread, and the write is then kept as a request with no
  // callback. ReadsOn therefore never delivers to it, and it stays counted until DeleteRequest
  // removes it.
  if (collection != Collection::kBank || data == nullptr || PresenceCount() == 0) return 0;
  keyboard_->ReceiveBankReport(static_cast<const uint8_t*>(data), length);
  const uint32_t added = AddRequest(collection, nullptr, tag);
  if (handle != nullptr) *handle = added;
  return 1;
}

int SimulatedService::RequestWriteOne(const Selector* selector, const uint8_t* report, uint32_t length) {
  // Only full-size reports on the vendor collection pass, while plugged and while the keyboard
  // accepts reports. The bytes are copied into the closure, and the answer arrives later through
  // HandleReport on the delivery thread.
  if (CollectionOf(selector) != Collection::kVendor || report == nullptr || length != kReportBytes ||
      PresenceCount() == 0 || keyboard_->RefusesReports())
    return 0;
  Enqueue([this, bytes = std::vector<uint8_t>(report, report + length)] { HandleReport(bytes); });
  return 1;
}

// Removes the request with that handle, whether read or write. An unknown handle or 0 returns 0.
int SimulatedService::DeleteRequest(uint32_t handle) {
  std::lock_guard<std::mutex> hold(requestsLock_);
  const auto found =
      std::find_if(requests_.begin(), requests_.end(), [handle](const Request& r) { return r.handle == handle; });
  if (found == requests_.end()) return 0;
  requests_.erase(found);
  return 1;
}

// Copies the matching requests so callbacks run without requestsLock_ held. A callback that adds
// or deletes requests affects only later deliveries.
std::vector<SimulatedService::Request> SimulatedService::ReadsOn(Collection collection) const {
  std::lock_guard<std::mutex> hold(requestsLock_);
  std::vector<Request> reads;
  for (const auto& request : requests_)
    if (request.collection == collection && request.callback != nullptr) reads.push_back(request);
  return reads;
}

void SimulatedService::HandleReport(const std::vector<uint8_t>& bytes) {
  if (PresenceCount() == 0) return;  // pulled out while the report was on its way
  Report report;
  std::copy(bytes.begin(), bytes.end(), report.begin());
  // Receive decides the answer, whether memory must be saved now, and whether the keyboard then
  // leaves.
  KeyboardSimulator::Outcome outcome = keyboard_->Receive(report);
  // What the keyboard could not keep, it did not take: the command is refused.
  if (outcome.saveNow && !KeepMemory() && outcome.answer) outcome.answer = RefusedAnswer(*outcome.answer);
  // Delivered directly, not queued, since HandleReport already runs on the delivery thread.
  if (outcome.answer) DeliverAnswer({outcome.answer->begin(), outcome.answer->end()});
  // Unplug comes after the answer, so reads see the answer before the presence-0 event it queues.
  if (outcome.leaves) Unplug();
}

bool SimulatedService::ChangeByHand(Area area, size_t offset, const std::vector<uint8_t>& bytes) {
  bool saveNow = false;
  if (!keyboard_->ChangeByHand(area, offset, bytes, &saveNow)) return false;
  // Succeeds when no save was requested or the save worked; a failed save has already put the
  // memory back.
  return !saveNow || KeepMemory();
}

bool SimulatedService::KeepMemory() {
  std::string path;
  {
    std::lock_guard<std::mutex> hold(requestsLock_);
    path = statePath_;
  }
  // With no state file there is nothing to keep, so this counts as success. The path is copied
  // under the lock, and the file is saved outside it.
  if (path.empty() || keyboard_->SaveState(path)) return true;
  keyboard_->LoadState(path);
  return false;
}

void SimulatedService::DeliverPresence(int count) {
  for (const Request& read : ReadsOn(Collection::kVendor)) {
    // The presence count travels in the descriptor's value field, with no data pointer.
    RequestDescriptor descriptor{read.tag, static_cast<uint32_t>(count), nullptr, 0, nullptr};
    Event event{service::kEventPresence, 0, &descriptor};
    read.callback(&event);
  }
}

void SimulatedService::DeliverAnswer(const std::vector<uint8_t>& answer) {
  for (const Request& read : ReadsOn(Collection::kVendor)) {
    // The answer vector outlives the loop, so its bytes stay valid through every callback.
    RequestDescriptor descriptor{read.tag, static_cast<uint32_t>(answer.size()), answer.data(), 0, nullptr};
    Event event{service::kEventInput, 0, &descriptor};
    read.callback(&event);
  }
}

void SimulatedService::DeliverConsumer(const std::vector<uint8_t>& bytes) {
  for (const Request& read : ReadsOn(Collection::kConsumer)) {
    service::ConsumerInput input{};
    input.bytes = bytes.data();
    input.length = static_cast<uint32_t>(bytes.size());
    // Consumer bytes go through the ConsumerInput pointer rather than the data field, and the
    // value holds their length.
    RequestDescriptor descriptor{read.tag, input.length, nullptr, 0, &input};
    Event event{service::kEventInput, 0, &descriptor};
    read.callback(&event);
  }
}

void SimulatedService::Enqueue(std::function<void()> work) {
  std::lock_guard<std::mutex> hold(queueLock_);
  queue_.push_back(std::move(work));
  // A thread starts whenever none is joinable, including after Shutdown moved the old one away.
  // The new thread is bound to the current generation.
  if (!delivery_.joinable()) {
    delivery_ = std::thread([this, generation = generation_] { DeliveryLoop(generation); });
  }
  queueChanged_.notify_all();
}

// Each thread serves one generation: after Shutdown a thread that is still
// finishing a callback ends without touching the queue of its successor.
void SimulatedService::DeliveryLoop(uint64_t generation) {
  std::unique_lock<std::mutex> hold(queueLock_);
  for (;;) {
    // Wakes for work or for a generation bump. Checking the generation first makes a stale thread
    // exit even when its successor already has queued work.
    queueChanged_.wait(hold, [&] { return generation != generation_ || !queue_.empty(); });
    if (generation != generation_) return;
    std::function<void()> work = std::move(queue_.front());
    queue_.pop_front();
    // busy_ lets WaitUntilIdle tell an empty queue apart from a callback that is still running.
    busy_ = true;
    // The lock is dropped around the work so callbacks can call Enqueue, Shutdown and the request
    // functions without deadlock.
    hold.unlock();
    work();
    hold.lock();
    // A stale thread must not clear busy_, which now belongs to the next generation's thread.
    if (generation == generation_) busy_ = false;
    queueChanged_.notify_all();
  }
}

void SimulatedService::WaitUntilIdle() {
  std::unique_lock<std::mutex> hold(queueLock_);
  // Also returns when no thread exists, since nothing would drain the queue then. From a callback
  // it would wait forever on the busy_ flag set for that same callback.
  queueChanged_.wait(hold, [this] { return !delivery_.joinable() || (queue_.empty() && !busy_); });
}

void SimulatedService::Shutdown() {
  std::thread ending;
  {
    std::lock_guard<std::mutex> hold(queueLock_);
    if (!delivery_.joinable()) return;
    // Bumping the generation makes the old thread leave at its next check. Clearing the queue and
    // busy_ drops undelivered events.
    ++generation_;
    busy_ = false;
    queue_.clear();
    queueChanged_.notify_all();
    ending = std::move(delivery_);
  }
  if (ending.get_id() == std::this_thread::get_id())
    ending.detach();  // asked from a callback: the loop ends when the callback returns
  else
    ending.join();
  if (keyboard_->TakeUnsavedChanges()) KeepMemory();  // a write session left open
  std::lock_guard<std::mutex> hold(queueLock_);
  // Wakes WaitUntilIdle callers, which now find no joinable thread.
  queueChanged_.notify_all();
}

void SimulatedService::Reset() {
  // Shutdown comes first so no callback runs while the keyboard and requests are replaced.
  // Releasing stateLock_ frees the state file for another process.
  Shutdown();
  keyboard_->ResetToFactory();
  std::lock_guard<std::mutex> hold(requestsLock_);
  requests_.clear();
  nextHandle_ = 1;
  presence_ = 1;
  statePath_.clear();
  stateLock_.reset();
}

SimulatedService& TheSimulatedService() {
  static SimulatedService* const service = new SimulatedService;
  return *service;
}

namespace {

// The service takes a request only with the id summed over its parts, as the
// program sums it: selector, callback address, tag, then any data.
bool IdMatches(uint32_t id, const Selector* selector, service::EventCallback callback, uint32_t tag,
               const void* data = nullptr, uint32_t length = 0) {
  if (selector == nullptr) return false;
  // Absent parts still enter the sum: a null callback, tag 0, and null data with length 0 are each
  // added, so the caller's id must be summed the same way.
  return id == device::RequestId().Add(*selector).AddCallback(callback).AddU32(tag).Add(data, length).Value();
}

int ApiInit(int value) { return TheSimulatedService().Init(value); }
// Device counts and single writes are summed with a null callback and tag 0. Their void and zero
// arguments are not checked.
int ApiGetDeviceCount(const Selector* selector, void*, uint32_t, uint32_t id, void*) {
  if (!IdMatches(id, selector, nullptr, 0)) return 0;
  return TheSimulatedService().RequestGetDeviceCount(selector);
}
int ApiAsyncRead(const Selector* selector, service::EventCallback callback, uint32_t tag, uint32_t id,
                 uint32_t* handle) {
  if (!IdMatches(id, selector, callback, tag)) return 0;
  return TheSimulatedService().RequestAsyncRead(selector, callback, tag, handle);
}
int ApiStatusWrite(const Selector* selector, service::EventCallback callback, uint32_t tag, const void* data,
                   uint32_t length, uint32_t id, uint32_t* handle) {
  if (!IdMatches(id, selector, callback, tag, data, length)) return 0;
  return TheSimulatedService().RequestStatusWrite(selector, callback, tag, data, length, handle);
}
int ApiWriteOne(const Selector* selector, void*, uint32_t, const uint8_t* report, uint32_t length, uint32_t id, void*) {
  if (!IdMatches(id, selector, nullptr, 0, report, length)) return 0;
  return TheSimulatedService().RequestWriteOne(selector, report, length);
}
// Deletion carries no id and passes straight through.
int ApiDelete(uint32_t handle) { return TheSimulatedService().DeleteRequest(handle); }

}  // namespace

const service::ServiceApi& SimulatedServiceApi() {
  // Built once on first call by a static initializer; the exported functions and in-process users
  // share this one table.
  static const service::ServiceApi api = [] {
    service::ServiceApi bound;
    bound.Init = ApiInit;
    bound.RequestGetDeviceCount = ApiGetDeviceCount;
    bound.RequestAsyncRead = ApiAsyncRead;
    bound.RequestStatusWrite = ApiStatusWrite;
    bound.RequestWriteOne = ApiWriteOne;
    bound.DeleteRequestFromUnitId = ApiDelete;
    return bound;
  }();
  return api;
}

}  // namespace tavrel::sim
