// Corvex.dll: the twelve device-service functions over the simulated keyboard.
// Init also restores the keyboard's memory from its state file and opens the
// control pipe; End stops both threads of the library and must be called
// before the library is unloaded (a thread cannot be joined from DllMain).
#include <windows.h>

#include <cstdlib>
#include <mutex>
#include <string>

#include "corvex/control_commands.h"
#include "corvex/win/control_pipe_server.h"
#include "corvex/simulated_service.h"
#include "sim/keyboard_state_file.h"

using tavrel::service::EventCallback;
using tavrel::service::Selector;
using tavrel::sim::TheSimulatedService;

namespace {

std::mutex setupLock;
bool setUp = false;

// Never destroyed: at process exit its thread is simply abandoned.
tavrel::sim::ControlPipeServer& PipeServer() {
  static auto* const server = new tavrel::sim::ControlPipeServer;
  return *server;
}

std::string LibraryFolder() {
  HMODULE module = nullptr;
  GetModuleHandleExA(GET_MODULE_HANDLE_EX_FLAG_FROM_ADDRESS | GET_MODULE_HANDLE_EX_FLAG_UNCHANGED_REFCOUNT,
                     reinterpret_cast<LPCSTR>(&LibraryFolder), &module);
  char path[MAX_PATH] = {};
  const DWORD length = GetModuleFileNameA(module, path, MAX_PATH);
  std::string folder(path, length);
  const size_t slash = folder.find_last_of("\\/");
  return slash == std::string::npos ? "." : folder.substr(0, slash);
}

void SetUp() {
  std::lock_guard<std::mutex> hold(setupLock);
  if (setUp) return;
  setUp = true;
  auto& service = TheSimulatedService();
  service.UseStateFile(tavrel::sim::DefaultKeyboardStatePath(LibraryFolder()));
  const char* present = std::getenv("TAVREL_KEYBOARD_PRESENT");
  if (present != nullptr && std::string(present) == "0") service.Unplug();
  PipeServer().Start(tavrel::sim::ControlPipeName(), [](const std::string& line) {
    return tavrel::sim::RunControlCommand(TheSimulatedService(), line);
  });
}

}  // namespace

extern "C" {

int Init(int value) {
  SetUp();
  return TheSimulatedService().Init(value);
}

int End() {
  std::lock_guard<std::mutex> hold(setupLock);
  PipeServer().Stop();
  TheSimulatedService().Shutdown();
  setUp = false;
  return 1;
}

int RequestGetDeviceCount(const Selector* selector, void*, uint32_t, uint32_t, void*) {
  return TheSimulatedService().RequestGetDeviceCount(selector);
}

int RequestAsyncRead(const Selector* selector, EventCallback callback, uint32_t tag, uint32_t,
                     uint32_t* handle) {
  return TheSimulatedService().RequestAsyncRead(selector, callback, tag, handle);
}

int RequestStatusWrite(const Selector* selector, EventCallback callback, uint32_t tag,
                       const void* data, uint32_t length, uint32_t, uint32_t* handle) {
  return TheSimulatedService().RequestStatusWrite(selector, callback, tag, data, length, handle);
}

int RequestWriteOne(const Selector* selector, void*, uint32_t, const uint8_t* report,
                    uint32_t length, uint32_t, void*) {
  return TheSimulatedService().RequestWriteOne(selector, report, length);
}

int DeleteRequestFromUnitId(uint32_t handle) { return TheSimulatedService().DeleteRequest(handle); }
int DeleteRequestFromHandle(uint32_t handle) { return TheSimulatedService().DeleteRequest(handle); }

// Exported because the program checks that they exist; it never calls them,
// and the simulated keyboard has nothing for them to do.
int Debug() { return 0; }
int RequestWrite() { return 0; }
int RequestStatusGet() { return 0; }
int RequestStatusSetFeature() { return 0; }

}  // extern "C"
