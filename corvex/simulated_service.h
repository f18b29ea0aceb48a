// The device service, simulated: the twelve library functions backed by the
// keyboard simulator, usable in-process (tests, tools) and behind Corvex.dll.
//
// Collections of the keyboard (vendor id 0x0C45, product id 0x7505): vendor
// (page 0xFF1C, usage 0x92), consumer (page 0x0C, usage 1), bank (page 8,
// usage 0x89). Events reach the callbacks on one delivery thread of the
// service, never on the caller's thread, in the order they happened:
// - presence changes go to every standing read on the vendor collection
//   (kind 0, descriptor value = the new presence count);
// - the answer to a RequestWriteOne report goes to the same reads (kind 1,
//   value = 64, data = the answer bytes);
// - event codes go to the standing reads on the consumer collection (kind 1,
//   consumer->bytes = the two bytes of the code, little-endian).
// The records handed to a callback live until it returns.
#pragma once
#include <condition_variable>
#include <cstdint>
#include <deque>
#include <functional>
#include <memory>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

#include "device/service_abi.h"
#include "sim/keyboard_memory.h"

namespace tavrel::sim {

class KeyboardSimulator;  // sim/keyboard_simulator.h
class StateFileLock;      // corvex/state_file_lock.h

enum : uint16_t {
  kEventBankKey = 767,           // FF 02
  kEventLightingChanged = 1025,  // 01 04
  kEventTrayBusy = 6161,         // 11 18
  kEventTrayIdle = 6160,         // 10 18
};

class SimulatedService {
 public:
  SimulatedService();
  ~SimulatedService();
  SimulatedService(const SimulatedService&) = delete;
  SimulatedService& operator=(const SimulatedService&) = delete;

  KeyboardSimulator& Keyboard();

  // The keyboard starts plugged in.
  void Plug();
  void Unplug();
  int PresenceCount() const;
  void PressBankKey();
  void SendEventCode(uint16_t code);  // 767, 1025, 6160, 6161 or any other
  // A change made on the keyboard itself (the control tool stands in for its
  // keys), kept in the state file as the program's writes are. False when the
  // bytes lie outside the area or could not be kept.
  bool ChangeByHand(Area area, size_t offset, const std::vector<uint8_t>& bytes);

  // Takes the state file for this process (its lock, state_file_lock.h), removes
  // what writers that died left beside it, and loads the keyboard's memory from
  // it when it holds a valid state; from then on the memory is saved there after
  // every write outside a Begin..End session, at the End of a session that
  // wrote, and at Shutdown when a session was left open. Empty = no file (the
  // one before is let go). Another process using the file: kInUse, and the
  // service keeps the file it had; kNoLock likewise when the lock file beside
  // it cannot be made (a folder that cannot be written).
  enum class StateFile { kLoaded, kMissing, kInvalid, kInUse, kNoLock, kNone };
  StateFile UseStateFile(const std::string& path);

  // Requests still registered (standing reads and bank writes).
  int RequestCount() const;
  // Blocks until every event queued so far was delivered. Not from a callback.
  void WaitUntilIdle();
  // Stops and joins the delivery thread, dropping undelivered events; the next
  // event starts it again. Needed before the library is unloaded.
  void Shutdown();
  // As constructed: plugged, factory-new, no requests, no faults, no state file.
  void Reset();

  // The library functions (argument lists as the program calls them).
  int Init(int unused);
  int RequestGetDeviceCount(const service::Selector* selector);
  int RequestAsyncRead(const service::Selector* selector, service::EventCallback callback, uint32_t tag,
                       uint32_t* handle);
  int RequestStatusWrite(const service::Selector* selector, service::EventCallback callback, uint32_t tag,
                         const void* data, uint32_t length, uint32_t* handle);
  int RequestWriteOne(const service::Selector* selector, const uint8_t* report, uint32_t length);
  int DeleteRequest(uint32_t handle);

 private:
  enum class Collection { kNone, kVendor, kConsumer, kBank };
  struct Request {
    uint32_t handle;
    Collection collection;
    service::EventCallback callback;  // null for writes
    uint32_t tag;
  };
  static Collection CollectionOf(const service::Selector* selector);
  uint32_t AddRequest(Collection collection, service::EventCallback callback, uint32_t tag);
  std::vector<Request> ReadsOn(Collection collection) const;

  void Enqueue(std::function<void()> work);
  void DeliveryLoop(uint64_t generation);
  void DeliverPresence(int count);
  void DeliverAnswer(const std::vector<uint8_t>& answer);
  void DeliverConsumer(const std::vector<uint8_t>& bytes);
  void HandleReport(const std::vector<uint8_t>& report);
  // Saves the memory to the state file; when it cannot be saved, the memory
  // goes back to the state last saved, as a keyboard that cannot keep what it
  // was sent keeps what it had. False then.
  bool KeepMemory();

  std::unique_ptr<KeyboardSimulator> keyboard_;

  mutable std::mutex requestsLock_;
  std::vector<Request> requests_;
  uint32_t nextHandle_ = 1;
  int presence_ = 1;
  std::string statePath_;
  std::unique_ptr<StateFileLock> stateLock_;

  std::mutex queueLock_;
  std::condition_variable queueChanged_;
  std::deque<std::function<void()>> queue_;
  bool busy_ = false;
  uint64_t generation_ = 0;
  std::thread delivery_;
};

// The process-wide service behind the library functions. It is never
// destroyed, so its thread may be abandoned safely at process exit.
SimulatedService& TheSimulatedService();
// The library functions of TheSimulatedService(), as the program binds them.
// A request whose id is not the sum over its parts (device/request_id.h) is
// refused: 0, and no device counted.
const tavrel::service::ServiceApi& SimulatedServiceApi();

}  // namespace tavrel::sim
