// Corvex.dll: the twelve device-service functions over the simulated keyboard.
// Init also takes the keyboard's state file (restoring its memory) and opens
// the control pipe; End stops both threads of the library and must be called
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

// A tavrelctl command may have the keyboard's state file for a moment: the
// library waits for it, then gives up (Init fails, so the program ends).
constexpr int kStateFileWaits = 100;
constexpr DWORD kStateFilePollMs = 100;

bool SetUp() {
  std::lock_guard<std::mutex> hold(setupLock);
  if (setUp) return true;
  auto& service = TheSimulatedService();
  const std::string statePath = tavrel::sim::DefaultKeyboardStatePath(LibraryFolder());
  using StateFile = tavrel::sim::SimulatedService::StateFile;
  StateFile use;
  for (int wait = 0; (use = service.UseStateFile(statePath)) == StateFile::kInUse; ++wait) {
    if (wait == kStateFileWaits) return false;
    Sleep(kStateFilePollMs);
  }
  if (use == StateFile::kNoLock) return false;  // its memory could be kept nowhere
  setUp = true;
  const char* present = std::getenv("TAVREL_KEYBOARD_PRESENT");
  if (present != nullptr && std::string(present) == "0") service.Unplug();
  PipeServer().Start(tavrel::sim::ControlPipeName(), [](const std::string& line) {
    return tavrel::sim::RunControlCommand(TheSimulatedService(), line);
  });
  return true;
}

}  // namespace

extern "C" {

int Init(int value) {
  if (!SetUp()) return 0;
  return TheSimulatedService().Init(value);
}

int End() {
  std::lock_guard<std::mutex> hold(setupLock);
  PipeServer().Stop();
  TheSimulatedService().Shutdown();
  TheSimulatedService().UseStateFile(std::string());  // another user may have the keyboard now
  setUp = false;
  return 1;
}

// The service's own functions, with its check of the request ids.
int RequestGetDeviceCount(const Selector* selector, void* unused, uint32_t zero, uint32_t id, void* none) {
  return tavrel::sim::SimulatedServiceApi().RequestGetDeviceCount(selector, unused, zero, id, none);
}

int RequestAsyncRead(const Selector* selector, EventCallback callback, uint32_t tag, uint32_t id, uint32_t* handle) {
  return tavrel::sim::SimulatedServiceApi().RequestAsyncRead(selector, callback, tag, id, handle);
}

int RequestStatusWrite(const Selector* selector, EventCallback callback, uint32_t tag, const void* data,
                       uint32_t length, uint32_t id, uint32_t* handle) {
  return tavrel::sim::SimulatedServiceApi().RequestStatusWrite(selector, callback, tag, data, length, id, handle);
}

int RequestWriteOne(const Selector* selector, void* unused, uint32_t zero, const uint8_t* report, uint32_t length,
                    uint32_t id, void* none) {
  return tavrel::sim::SimulatedServiceApi().RequestWriteOne(selector, unused, zero, report, length, id, none);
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
