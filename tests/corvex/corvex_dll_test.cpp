// Corvex.dll as the program meets it: loaded by file name from the program's
// folder, events on the library's own thread, and driven from another process
// through tavrel-keyboard.exe.
#include <windows.h>

#include <gtest/gtest.h>

#include <cstdlib>
#include <functional>
#include <mutex>
#include <string>
#include <vector>

#include "corvex/state_file_lock.h"
#include "device/request_id.h"
#include "device/service_abi.h"
#include "shell/win/module_folder.h"
#include "sim/keyboard_memory.h"
#include "sim/keyboard_state_file.h"
#include "sim/sim_test_reports.h"
#include "testkit/win/keyboard_tool.h"
#include "testkit/win/poll.h"

namespace {

using tavrel::sim::CommandReport;
using tavrel::test::Poll;
using tavrel::test::RunKeyboardTool;
using tavrel::test::ToolRun;

using tavrel::service::Event;
using tavrel::service::Selector;

// Vendor collection: commands go out on it and answers and presence changes come back through
// reads on it.
const Selector kVendor{0x0F, 0x0C45, 0x7505, 0xFF1C, 0x0092, 0};
// Consumer collection: the two bytes of each event code arrive through reads on it.
const Selector kConsumer{0x0F, 0x0C45, 0x7505, 0x000C, 0x0001, 0};

// One callback event, copied into plain values. The thread id shows which thread delivered the
// event.
struct Seen {
  uint32_t kind;
  uint32_t value;
  std::vector<uint8_t> bytes;
  DWORD thread;
};
// Record is a plain function pointer that the library calls on its own thread, so the events it
// records live in a global guarded by this mutex.
std::mutex seenLock;
std::vector<Seen> seen;

// Copies consumer bytes when the request has them, otherwise request->value bytes of data. Returns
// 1 to the library.
int Record(Event* event) {
  Seen item{event->kind, event->request->value, {}, GetCurrentThreadId()};
  if (event->request->consumer != nullptr)
    item.bytes.assign(event->request->consumer->bytes,
                      event->request->consumer->bytes + event->request->consumer->length);
  else if (event->request->data != nullptr)
    item.bytes.assign(event->request->data, event->request->data + event->request->value);
  std::lock_guard<std::mutex> hold(seenLock);
  seen.push_back(item);
  return 1;
}

// Waits (at most a few seconds, so a broken library fails instead of hanging)
// until the callback has seen an event that matches.
bool SawEvent(const std::function<bool(const Seen&)>& matches, Seen* found = nullptr) {
  // The lock is held only for each scan, so the library's thread can keep appending between
  // checks.
  return Poll(
      [&] {
        std::lock_guard<std::mutex> hold(seenLock);
        for (const Seen& item : seen) {
          if (matches(item)) {
            if (found != nullptr) *found = item;
            return true;
          }
        }
        return false;
      },
      5000, 5);
}

// GetProcAddress gives a generic function pointer; go through void* to the real type.
template <typename Function>
Function Export(HMODULE library, const char* name) {
  return reinterpret_cast<Function>(reinterpret_cast<void*>(GetProcAddress(library, name)));
}

class CorvexDll : public testing::Test {
 protected:
  // The library reads its keyboard name and state file from the environment, so both variables are
  // set before LoadLibraryW. The name includes the process id, and any stale state file is deleted
  // first.
  static void SetUpTestSuite() {
    // Every test process drives its own keyboard with its own memory.
    const std::string name = "corvex-test-" + std::to_string(GetCurrentProcessId());
    char temp[MAX_PATH] = {};
    GetTempPathA(MAX_PATH, temp);
    statePath = std::string(temp) + name + ".bin";
    DeleteFileA(statePath.c_str());
    _putenv_s("TAVREL_KEYBOARD_NAME", name.c_str());
    _putenv_s("TAVREL_KEYBOARD_STATE", statePath.c_str());
    // ModuleFolder is the test executable's own folder, so the library is loaded the way the
    // program loads it, by file name beside the executable.
    library = LoadLibraryW((tavrel::ModuleFolder() + L"Corvex.dll").c_str());
  }
  // End runs once after the last test of the suite. It is skipped when loading failed, because
  // there is nothing to export from a null module.
  static void TearDownTestSuite() {
    if (library == nullptr) return;
    Export<int (*)()>(library, "End")();
    FreeLibrary(library);
    DeleteFileA(statePath.c_str());
  }
  // The assert makes each test fail cleanly when the library did not load. Init runs before every
  // test, and clearing seen keeps earlier events from matching this test's waits.
  void SetUp() override {
    ASSERT_NE(library, nullptr);
    api.Init = Export<tavrel::service::InitFn>(library, "Init");
    api.RequestGetDeviceCount = Export<tavrel::service::RequestGetDeviceCountFn>(library, "RequestGetDeviceCount");
    api.RequestAsyncRead = Export<tavrel::service::RequestAsyncReadFn>(library, "RequestAsyncRead");
    api.RequestWriteOne = Export<tavrel::service::RequestWriteOneFn>(library, "RequestWriteOne");
    ASSERT_GT(api.Init(0), 0);
    std::lock_guard<std::mutex> hold(seenLock);
    seen.clear();
  }
  // Requests carry the ids the library checks.
  uint32_t Read(const Selector& selector, uint32_t tag) {
    uint32_t handle = 0;
    const uint32_t id = tavrel::device::RequestId().Add(selector).AddCallback(Record).AddU32(tag).Value();
    EXPECT_GT(api.RequestAsyncRead(&selector, Record, tag, id, &handle), 0);
    return handle;
  }
  int Send(const std::array<uint8_t, 64>& report) {
    // Without a callback or tag, both are counted as zero, followed by all 64 report bytes.
    const uint32_t id = tavrel::device::RequestId().Add(kVendor).AddU32(0).AddU32(0).Add(report.data(), 64).Value();
    return api.RequestWriteOne(&kVendor, nullptr, 0, report.data(), 64, id, nullptr);
  }
  int DeviceCount() {
    const uint32_t id = tavrel::device::RequestId().Add(kVendor).AddU32(0).AddU32(0).Value();
    return api.RequestGetDeviceCount(&kVendor, nullptr, 0, id, nullptr);
  }

  // Shared by every test in the suite and by the derived fixture, which runs its own suite setup.
  static inline HMODULE library = nullptr;
  static inline std::string statePath;
  tavrel::service::ServiceApi api;
};

// While the library runs it holds the keyboard's state file: tavrelctl on the
// same keyboard is refused instead of having its writes saved over.
TEST_F(CorvexDll, HoldsTheKeyboardsStateFileWhileItRuns) { EXPECT_FALSE(tavrel::sim::StateFileLock(statePath).Held()); }

TEST_F(CorvexDll, ExportsEveryFunctionOfTheDeviceService) {
  // Every name the device service exports must resolve in the loaded library.
  for (const char* name : tavrel::service::kExportNames) EXPECT_NE(GetProcAddress(library, name), nullptr) << name;
}

TEST_F(CorvexDll, DeliversPresenceAndAnswersOnItsOwnThread) {
  // A vendor read must be open, because presence events and answers are delivered only through it.
  Read(kVendor, 0x4354524C);
  EXPECT_EQ(DeviceCount(), 1);

  ASSERT_EQ(RunKeyboardTool("unplug").exitCode, 0u);
  Seen left{};
  // Kind 0 with value 0 is the keyboard leaving. The tool runs in another process, so the event
  // must travel to the library and arrive on the library's thread.
  ASSERT_TRUE(SawEvent([](const Seen& e) { return e.kind == 0 && e.value == 0; }, &left));
  EXPECT_NE(left.thread, GetCurrentThreadId());
  EXPECT_EQ(DeviceCount(), 0);
  // While unplugged, a write reports failure.
  EXPECT_LE(Send(CommandReport(3, 48, 0)), 0);

  ASSERT_EQ(RunKeyboardTool("plug").exitCode, 0u);
  ASSERT_TRUE(SawEvent([](const Seen& e) { return e.kind == 0 && e.value == 1; }));
  ASSERT_GT(Send(CommandReport(3, 48, 0)), 0);
  Seen answer{};
  ASSERT_TRUE(SawEvent([](const Seen& e) { return e.kind == 1; }, &answer));
  ASSERT_EQ(answer.bytes.size(), 64u);
  EXPECT_EQ(answer.bytes[3], 3);
  // Answer data starts at byte 8, so this checks byte 11 of what command 3 returned.
  EXPECT_EQ(answer.bytes[8 + 11], 64) << "factory macro capacity";
}

TEST_F(CorvexDll, ControlToolSendsEventsInjectsFaultsAndPrintsTheLog) {
  Read(kVendor, 0x4354524C);
  Read(kConsumer, 0x434F4E53);
  ASSERT_EQ(RunKeyboardTool("event 767").exitCode, 0u);
  // Code 767 reaches the consumer read as FF 02, the low byte first.
  ASSERT_TRUE(SawEvent([](const Seen& e) { return e.kind == 1 && e.bytes == std::vector<uint8_t>{0xFF, 0x02}; }));

  ASSERT_EQ(RunKeyboardTool("fault status FE").exitCode, 0u);
  ASSERT_GT(Send(CommandReport(1, 0, 0)), 0);
  // The injected status shows up in byte 7 of the vendor answer, as in the in-process control
  // tests.
  ASSERT_TRUE(SawEvent([](const Seen& e) { return e.kind == 1 && e.bytes.size() == 64 && e.bytes[7] == 0xFE; }));

  const ToolRun log = RunKeyboardTool("log");
  EXPECT_EQ(log.exitCode, 0u);
  EXPECT_NE(log.output.find("<- consumer FF 02"), std::string::npos) << log.output;
  // The log records both directions: "<-" lines for reports the keyboard sends and "->" lines for
  // reports it receives.
  EXPECT_NE(log.output.find("-> vendor 04 01 00 01"), std::string::npos) << log.output;

  const ToolRun wrong = RunKeyboardTool("jump");
  // An unknown command gives exit code 1 and an error message.
  EXPECT_EQ(wrong.exitCode, 1u);
  EXPECT_NE(wrong.output.find("error: unknown command"), std::string::npos) << wrong.output;
}

TEST_F(CorvexDll, WritesAreKeptInTheStateFile) {
  Read(kVendor, 0x4354524C);
  // Three bytes written at key table offset 512 + 7 = 519 must land in bytes 519 to 521 of the
  // saved file.
  ASSERT_GT(Send(CommandReport(8, 3, 512 + 7, {0xAB, 0xCD, 0xEF})), 0);
  // Waiting for the answer makes sure the write was handled before the file is read.
  ASSERT_TRUE(SawEvent([](const Seen& e) { return e.kind == 1; }));
  tavrel::sim::KeyboardMemory memory;
  ASSERT_TRUE(tavrel::sim::LoadKeyboardState(statePath, &memory));
  const auto& keyTables = memory[tavrel::sim::Area::kKeyTables];
  EXPECT_EQ(std::vector<uint8_t>(keyTables.begin() + 519, keyTables.begin() + 522),
            (std::vector<uint8_t>{0xAB, 0xCD, 0xEF}));
}

TEST_F(CorvexDll, ToolReportsWhenNoKeyboardRuns) {
  // The child tool inherits this environment, so it looks for a keyboard name that nothing serves.
  // The name is restored before any assertion can end the test early.
  _putenv_s("TAVREL_KEYBOARD_NAME", "nobody-listens-here");
  const ToolRun run = RunKeyboardTool("plug");
  _putenv_s("TAVREL_KEYBOARD_NAME", ("corvex-test-" + std::to_string(GetCurrentProcessId())).c_str());
  // Exit code 2 means no keyboard answered, which is different from 1 for a bad command.
  EXPECT_EQ(run.exitCode, 2u);
  EXPECT_NE(run.output.find("no simulated keyboard"), std::string::npos) << run.output;
}

class CorvexDllKeyboardAbsent : public CorvexDll {
 protected:
  // The variable must be set before the base setup loads the library, so the keyboard starts out
  // absent.
  static void SetUpTestSuite() {
    _putenv_s("TAVREL_KEYBOARD_PRESENT", "0");
    CorvexDll::SetUpTestSuite();
  }
  static void TearDownTestSuite() {
    CorvexDll::TearDownTestSuite();
    _putenv_s("TAVREL_KEYBOARD_PRESENT", "");
  }
};

TEST_F(CorvexDllKeyboardAbsent, ArrivesWhenPluggedFromTheTool) {
  Read(kVendor, 0x4354524C);
  // The keyboard started absent, so the count is 0 until the tool plugs it in.
  EXPECT_EQ(DeviceCount(), 0);
  ASSERT_EQ(RunKeyboardTool("plug").exitCode, 0u);
  ASSERT_TRUE(SawEvent([](const Seen& e) { return e.kind == 0 && e.value == 1; }));
  EXPECT_EQ(DeviceCount(), 1);
}

}  // namespace
