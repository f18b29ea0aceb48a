/*
 * Wraps the simulated service so that each standing read, bank status write and delete is noted as
 * text, and each written report is kept as bytes, before the call reaches the simulation or after
 * it returns. One record, guarded by its mutex, holds the calls, the reports and the callback of
 * the latest standing read. Inject sends a made-up event to that callback as if the service had
 * raised it. ForgetServiceCalls clears the calls and reports but keeps the callback, so events can
 * still be injected after a reset.
 */
#include "fakes.h"

#include <cstdio>

namespace tavrel::device::testing {
namespace {

std::string HexByte(uint8_t value) {
  char text[4];
  std::snprintf(text, sizeof text, "%02X", value);
  return text;
}

void Note(std::string call) {
  std::lock_guard<std::mutex> hold(TheServiceRecord().lock);
  TheServiceRecord().calls.push_back(std::move(call));
}

int AsyncRead(const service::Selector* selector, service::EventCallback callback, uint32_t tag, uint32_t id,
              uint32_t* handle) {
  const int result = sim::SimulatedServiceApi().RequestAsyncRead(selector, callback, tag, id, handle);
  {
    std::lock_guard<std::mutex> hold(TheServiceRecord().lock);
    TheServiceRecord().callback = callback;
  }
  // Noted after the simulation has filled in the handle, so the text ends with the handle it gave.
  Note("read " + std::to_string(tag) + " -> " + std::to_string(*handle));
  return result;
}

int StatusWrite(const service::Selector* selector, service::EventCallback callback, uint32_t tag, const void* data,
                uint32_t length, uint32_t id, uint32_t* handle) {
  const int result = sim::SimulatedServiceApi().RequestStatusWrite(selector, callback, tag, data, length, id, handle);
  const auto* bytes = static_cast<const uint8_t*>(data);
  std::string call = "bank";
  for (uint32_t i = 0; i < length; ++i) call += " " + HexByte(bytes[i]);
  Note(call + " -> " + std::to_string(*handle));
  return result;
}

int WriteOne(const service::Selector* selector, void* unused, uint32_t zero, const uint8_t* report, uint32_t length,
             uint32_t id, void* none) {
  {
    std::lock_guard<std::mutex> hold(TheServiceRecord().lock);
    // The report is stored before the simulation sees it, because an answer may come back on this
    // thread and a test polling for the first report must already find it.
    TheServiceRecord().reports.emplace_back(report, report + length);
  }
  return sim::SimulatedServiceApi().RequestWriteOne(selector, unused, zero, report, length, id, none);
}

int Delete(uint32_t handle) {
  Note("delete " + std::to_string(handle));
  return sim::SimulatedServiceApi().DeleteRequestFromUnitId(handle);
}

int Inject(service::Event event) {
  service::EventCallback callback;
  {
    std::lock_guard<std::mutex> hold(TheServiceRecord().lock);
    callback = TheServiceRecord().callback;
  }
  // The lock is released before the call, because the callback may issue requests that note
  // themselves in the same record. Before any standing read has been made there is no callback,
  // and the result is 0.
  return callback != nullptr ? callback(&event) : 0;
}

}  // namespace

ServiceRecord& TheServiceRecord() {
  static ServiceRecord record;
  return record;
}

void ForgetServiceCalls() {
  ServiceRecord& record = TheServiceRecord();
  std::lock_guard<std::mutex> hold(record.lock);
  record.calls.clear();
  record.reports.clear();
}

const service::ServiceApi& RecordingServiceApi() {
  // Built once, on first use, by copying the simulation's table and swapping in the four recording
  // functions.
  static const service::ServiceApi api = [] {
    service::ServiceApi wrapped = sim::SimulatedServiceApi();
    wrapped.RequestAsyncRead = &AsyncRead;
    wrapped.RequestStatusWrite = &StatusWrite;
    wrapped.RequestWriteOne = &WriteOne;
    wrapped.DeleteRequestFromUnitId = &Delete;
    return wrapped;
  }();
  return api;
}

int InjectPresence(uint32_t count, uint32_t tag) {
  service::RequestDescriptor request{tag, count, nullptr, 0, nullptr};
  return Inject(service::Event{service::kEventPresence, 0, &request});
}

int InjectVendorInput(const uint8_t* bytes, uint32_t length) {
  // This is the same tag as the vendor read, which is noted as "read 1129599564", so the link
  // treats the bytes as the vendor request's input.
  service::RequestDescriptor request{0x4354524C, length, bytes, 0, nullptr};
  return Inject(service::Event{service::kEventInput, 0, &request});
}

}  // namespace tavrel::device::testing
