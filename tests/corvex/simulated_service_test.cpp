/*
 * Checks SimulatedService, the in-process device service. It takes reads, writes, status writes
 * and device counts on selectors, and delivers presence changes, answers and event codes to
 * callbacks on its own thread. Record copies each event into the global list under a mutex.
 * Delivered first waits for WaitUntilIdle, so every event caused by earlier calls has been
 * recorded before a test looks. The tests also cover faults on the keyboard, saving to and locking
 * the state file, and the ServiceApi table that refuses calls whose request id does not match.
 */
#include "corvex/simulated_service.h"

#include <filesystem>
#include <gtest/gtest.h>
#include <mutex>
#include <thread>

#include "corvex/state_file_lock.h"
#include "device/request_id.h"
#include "profile/temp_folder.h"
#include "sim/keyboard_simulator.h"
#include "sim/sim_test_reports.h"

namespace tavrel::sim {
namespace {

using service::Selector;

// Tags given to requests and returned in each event's request, so a test can tell which read or
// write an event belongs to.
constexpr uint32_t kCtrl = 0x4354524C;
constexpr uint32_t kCons = 0x434F4E53;
constexpr uint32_t kDel = 0x004C4544;

// Selectors that differ only in usage page and usage, all with the same vendor and product ids.
Selector Collection(uint16_t page, uint16_t usage) { return Selector{0x0000000F, 0x0C45, 0x7505, page, usage, 0}; }
const Selector kVendor = Collection(0xFF1C, 0x0092);
const Selector kConsumer = Collection(0x000C, 0x0001);
const Selector kBank = Collection(0x0008, 0x0089);

// What one callback saw, copied while its records were alive.
struct Seen {
  uint32_t kind;
  uint32_t tag;
  uint32_t value;
  std::vector<uint8_t> bytes;
  std::thread::id thread;
};

std::mutex seenLock;
std::vector<Seen> seen;

// Copies the data while the request descriptor is still valid. Consumer bytes come first,
// otherwise request->value bytes of data.
int Record(service::Event* event) {
  const service::RequestDescriptor* request = event->request;
  Seen item{event->kind, request->tag, request->value, {}, std::this_thread::get_id()};
  if (request->consumer != nullptr)
    item.bytes.assign(request->consumer->bytes, request->consumer->bytes + request->consumer->length);
  else if (request->data != nullptr)
    item.bytes.assign(request->data, request->data + request->value);
  std::lock_guard<std::mutex> hold(seenLock);
  seen.push_back(item);
  return 1;
}

class SimulatedServiceTest : public ::testing::Test {
 protected:
  void SetUp() override {
    std::lock_guard<std::mutex> hold(seenLock);
    seen.clear();
  }
  // A successful read gives a nonzero handle, which DeleteRequest later takes.
  uint32_t Read(const Selector& selector, uint32_t tag) {
    uint32_t handle = 0;
    EXPECT_GT(service.RequestAsyncRead(&selector, Record, tag, &handle), 0);
    EXPECT_NE(handle, 0u);
    return handle;
  }
  // Returns a copy, so the caller can inspect events without holding the lock.
  std::vector<Seen> Delivered() {
    service.WaitUntilIdle();
    std::lock_guard<std::mutex> hold(seenLock);
    return seen;
  }
  SimulatedService service;
};

TEST_F(SimulatedServiceTest, PresenceChangesReachTheVendorReadsAndTheDeviceCount) {
  Read(kVendor, kCtrl);
  Read(kConsumer, kCons);
  EXPECT_EQ(service.RequestGetDeviceCount(&kVendor), 1);

  service.Unplug();
  EXPECT_EQ(service.RequestGetDeviceCount(&kVendor), 0);
  // The keyboard is already out, so this call adds no event: only one leave and one arrival are
  // expected.
  service.Unplug();  // already out: no second event
  service.Plug();

  const auto events = Delivered();
  ASSERT_EQ(events.size(), 2u);
  // Both presence events arrive on the vendor read's tag only, even though a consumer read is also
  // open.
  EXPECT_EQ(events[0].kind, service::kEventPresence);
  EXPECT_EQ(events[0].tag, kCtrl);
  EXPECT_EQ(events[0].value, 0u);
  EXPECT_EQ(events[1].value, 1u);
  EXPECT_NE(events[0].thread, std::this_thread::get_id());
  EXPECT_EQ(service.RequestGetDeviceCount(&kVendor), 1);
  Selector otherProduct = kVendor;
  // A selector whose product id differs matches no device.
  otherProduct.productId = 0x7506;
  EXPECT_EQ(service.RequestGetDeviceCount(&otherProduct), 0);
}

TEST_F(SimulatedServiceTest, ACommandIsAnsweredThroughTheVendorRead) {
  Read(kVendor, kCtrl);
  // Command 3 answers with settings memory from offset 0, placed at byte 8 of the answer. This
  // pattern makes the copy visible.
  service.Keyboard().Write(Area::kSettings, 0, Pattern(10, 1));
  const Report command = CommandReport(3, 48, 0);
  EXPECT_GT(service.RequestWriteOne(&kVendor, command.data(), 64), 0);

  const auto events = Delivered();
  ASSERT_EQ(events.size(), 1u);
  EXPECT_EQ(events[0].kind, service::kEventInput);
  EXPECT_EQ(events[0].tag, kCtrl);
  // For an input event, value is the number of data bytes, 64 for an answer.
  EXPECT_EQ(events[0].value, 64u);
  ASSERT_EQ(events[0].bytes.size(), 64u);
  EXPECT_EQ(events[0].bytes[3], 3);
  EXPECT_EQ(std::vector<uint8_t>(events[0].bytes.begin() + 8, events[0].bytes.begin() + 18), Pattern(10, 1));
}

TEST_F(SimulatedServiceTest, ReportsAreRefusedWhenTheKeyboardIsAbsentOrRefuses) {
  Read(kVendor, kCtrl);
  const Report command = CommandReport(1, 0, 0);
  service.Keyboard().RefuseReports(true);
  // A write is rejected in four cases: the keyboard refuses reports, the selector is not the
  // vendor one, the length is not 64 (here 63), or the keyboard is unplugged.
  EXPECT_LE(service.RequestWriteOne(&kVendor, command.data(), 64), 0);
  service.Keyboard().RefuseReports(false);
  EXPECT_LE(service.RequestWriteOne(&kConsumer, command.data(), 64), 0);
  EXPECT_LE(service.RequestWriteOne(&kVendor, command.data(), 63), 0);
  service.Unplug();
  EXPECT_LE(service.RequestWriteOne(&kVendor, command.data(), 64), 0);

  const auto events = Delivered();
  ASSERT_EQ(events.size(), 1u) << "only the presence change";
  // The empty wire log shows that none of the rejected reports reached the keyboard.
  EXPECT_TRUE(service.Keyboard().WireLogLines().empty());
}

TEST_F(SimulatedServiceTest, EventCodesReachTheConsumerReadsAsTwoBytes) {
  Read(kVendor, kCtrl);
  Read(kConsumer, kCons);
  service.PressBankKey();
  // 6161 = 0x1811 arrives as 11 18 and 6160 = 0x1810 as 10 18. The bank key arrives as FF 02,
  // ahead of the codes, in the order sent.
  for (uint16_t code : {1025, 6161, 6160}) service.SendEventCode(code);

  const auto events = Delivered();
  ASSERT_EQ(events.size(), 4u);
  const std::vector<std::vector<uint8_t>> expected = {{0xFF, 0x02}, {0x01, 0x04}, {0x11, 0x18}, {0x10, 0x18}};
  for (size_t i = 0; i < events.size(); ++i) {
    EXPECT_EQ(events[i].kind, service::kEventInput);
    EXPECT_EQ(events[i].tag, kCons);
    EXPECT_EQ(events[i].bytes, expected[i]);
  }
}

TEST_F(SimulatedServiceTest, TheBankReportIsReceivedAndItsRequestCanBeReplaced) {
  // Handle 0 names no request, so deleting it reports 0.
  EXPECT_EQ(service.DeleteRequest(0), 0);
  const uint8_t report[] = {0x05, 0x03};
  uint32_t handle = 0;
  EXPECT_GT(service.RequestStatusWrite(&kBank, Record, kDel, report, 2, &handle), 0);
  EXPECT_NE(handle, 0u);
  // The status write hands its bytes to the keyboard at once and registers one request until it is
  // deleted.
  EXPECT_EQ(service.Keyboard().LastBankReport(), (std::vector<uint8_t>{0x05, 0x03}));
  EXPECT_EQ(service.RequestCount(), 1);

  EXPECT_EQ(service.DeleteRequest(handle), 1);
  EXPECT_EQ(service.RequestCount(), 0);
  const uint8_t second[] = {0x05, 0x02};
  uint32_t next = 0;
  service.RequestStatusWrite(&kBank, Record, kDel, second, 2, &next);
  // A new request gets a fresh handle, not the deleted one.
  EXPECT_NE(next, handle);
  EXPECT_EQ(service.Keyboard().BankReportsReceived(), 2);
  EXPECT_TRUE(Delivered().empty()) << "a bank write calls nobody back";
}

TEST_F(SimulatedServiceTest, ADeletedReadHearsNothingMore) {
  const uint32_t handle = Read(kVendor, kCtrl);
  EXPECT_EQ(service.DeleteRequest(handle), 1);
  service.Unplug();
  EXPECT_TRUE(Delivered().empty());
}

TEST_F(SimulatedServiceTest, UnplugAfterTheNthReportAnswersItThenLeaves) {
  Read(kVendor, kCtrl);
  // The second report is answered and then the keyboard leaves. The third finds it unplugged and
  // gets nothing, so the expected events are two answers and one leave.
  service.Keyboard().UnplugAfterReports(2);
  for (int i = 0; i < 3; ++i) {
    const Report command = CommandReport(1, 0, 0);
    service.RequestWriteOne(&kVendor, command.data(), 64);
    // Waiting after each write keeps the answers and the leave in a fixed order.
    service.WaitUntilIdle();
  }
  const auto events = Delivered();
  ASSERT_EQ(events.size(), 3u);
  EXPECT_EQ(events[0].kind, service::kEventInput);
  EXPECT_EQ(events[1].kind, service::kEventInput);
  EXPECT_EQ(events[2].kind, service::kEventPresence);
  EXPECT_EQ(events[2].value, 0u);
  EXPECT_EQ(service.RequestGetDeviceCount(&kVendor), 0);
}

TEST_F(SimulatedServiceTest, WritesAreSavedToTheStateFile) {
  const auto path = std::filesystem::temp_directory_path() / "tavrel-service-state.bin";
  std::filesystem::remove(path);
  service.UseStateFile(path.string());
  auto send = [&](const Report& report) {
    service.RequestWriteOne(&kVendor, report.data(), 64);
    service.WaitUntilIdle();
  };
  // Loads the file into a new simulator, as a restart would, and reads one key table byte.
  auto saved = [&](size_t offset) {
    KeyboardSimulator restarted;
    restarted.LoadState(path.string());
    return restarted.Read(Area::kKeyTables, offset, 1)[0];
  };

  // Command 7 only reads, so no file is written. Command 8 outside a session is saved as soon as
  // it is handled.
  send(CommandReport(7, 56, 0));
  EXPECT_FALSE(std::filesystem::exists(path)) << "reads change nothing";
  send(CommandReport(8, 1, 512, {0xAA}));
  EXPECT_EQ(saved(512), 0xAA);

  // A session is saved at its End, or at shutdown when it was left open.
  send(CommandReport(1, 0, 0));
  send(CommandReport(8, 1, 513, {0xBB}));
  EXPECT_NE(saved(513), 0xBB);
  send(CommandReport(2, 0, 0));
  EXPECT_EQ(saved(513), 0xBB);
  send(CommandReport(1, 0, 0));
  send(CommandReport(8, 1, 514, {0xCC}));
  // Shutdown saves the session that was left open.
  service.Shutdown();
  EXPECT_EQ(saved(514), 0xCC);

  // Pulled out inside a session: the session ends with the keyboard, its writes
  // are kept, and after the next arrival a lone write is saved at once again.
  send(CommandReport(1, 0, 0));
  send(CommandReport(8, 1, 515, {0xDD}));
  // Unplugging ends the open session. After the next arrival, no session is open, so the write at
  // 516 is saved at once.
  service.Unplug();
  service.WaitUntilIdle();
  EXPECT_EQ(saved(515), 0xDD);
  service.Plug();
  send(CommandReport(8, 1, 516, {0xEE}));
  EXPECT_EQ(saved(516), 0xEE);

  // A change made on the keyboard by hand is kept as the program's writes are.
  EXPECT_TRUE(service.ChangeByHand(Area::kKeyTables, 517, {0x5A}));
  EXPECT_EQ(saved(517), 0x5A);
  send(CommandReport(1, 0, 0));
  EXPECT_TRUE(service.ChangeByHand(Area::kKeyTables, 518, {0x5B}));
  EXPECT_NE(saved(518), 0x5B) << "inside the program's session, its End settles the change";
  send(CommandReport(2, 0, 0));
  EXPECT_EQ(saved(518), 0x5B);
  std::filesystem::remove(path);
}

// A second user of the keyboard's state file would save its own memory over the
// first one's writes: it is refused while the first holds the file.
TEST_F(SimulatedServiceTest, OneUserAtATimeTakesTheStateFile) {
  using StateFile = SimulatedService::StateFile;
  testing::TempFolder folder;
  // A name shaped like the temporary file a save leaves behind. Taking the state file removes it.
  const std::string path = folder.File("state.bin"), leftover = folder.File("state.bin.0123abcd.new");
  testing::WriteLeftover(leftover, {1});
  // kMissing means the file does not exist yet, but the lock is still taken, so a separate
  // StateFileLock cannot get it.
  EXPECT_EQ(service.UseStateFile(path), StateFile::kMissing);
  EXPECT_FALSE(std::filesystem::exists(std::filesystem::u8path(leftover))) << "a writer that died left it";
  EXPECT_FALSE(StateFileLock(path).Held());

  SimulatedService second;
  // The second service is refused while the first holds the lock.
  EXPECT_EQ(second.UseStateFile(path), StateFile::kInUse);
  service.Keyboard().Write(Area::kLighting, 0, {7});
  ASSERT_TRUE(service.Keyboard().SaveState(path));
  // Taking its own file again succeeds and loads the byte it just saved.
  EXPECT_EQ(service.UseStateFile(path), StateFile::kLoaded) << "its own file, taken again";
  // An empty path releases the file and reports kNone. Only after that can the second service take
  // it and read the 7.
  EXPECT_EQ(service.UseStateFile(std::string()), StateFile::kNone);
  EXPECT_EQ(second.UseStateFile(path), StateFile::kLoaded);
  EXPECT_EQ(second.Keyboard().Read(Area::kLighting, 0, 1)[0], 7);
  EXPECT_EQ(second.UseStateFile(std::string()), StateFile::kNone);

  // Three bytes are not a state file, so loading it reports kInvalid. Both services have released
  // the lock by this point.
  testing::WriteBytes(path, {1, 2, 3});
  EXPECT_EQ(service.UseStateFile(path), StateFile::kInvalid);
}

// After Shutdown, the next event starts delivery again and the open read is still served: both the
// leave and the arrival arrive.
TEST_F(SimulatedServiceTest, ShutdownStopsDeliveryAndTheNextEventRestartsIt) {
  Read(kVendor, kCtrl);
  service.Unplug();
  service.WaitUntilIdle();
  service.Shutdown();
  service.Plug();
  const auto events = Delivered();
  ASSERT_EQ(events.size(), 2u);
  EXPECT_EQ(events[1].value, 1u);
}

// A request id is the sum of the byte weights over the selector, the callback's
// address (zero without one), the tag (zero without one) and the data sent.
TEST(SimulatedServiceApi, RoutesTheLibraryFunctionsAndChecksTheirRequestIds) {
  using device::RequestId;
  // The table routes to the shared TheSimulatedService, which is reset before and after so this
  // test and the others leave no requests behind.
  const service::ServiceApi& api = SimulatedServiceApi();
  SimulatedService& shared = TheSimulatedService();
  shared.Reset();
  {
    std::lock_guard<std::mutex> hold(seenLock);
    seen.clear();
  }
  EXPECT_GT(api.Init(0), 0);
  // Ids are built the way a caller builds them: a missing callback or tag counts as zero.
  const uint32_t countId = RequestId().Add(kVendor).AddU32(0).AddU32(0).Value();
  const uint32_t readId = RequestId().Add(kVendor).AddCallback(Record).AddU32(kCtrl).Value();
  const Report command = CommandReport(1, 0, 0);
  const uint32_t writeId = RequestId().Add(kVendor).AddU32(0).AddU32(0).Add(command.data(), 64).Value();
  const uint8_t bank[2] = {0x05, 0x03};
  const uint32_t bankId = RequestId().Add(kBank).AddCallback(Record).AddU32(kDel).Add(bank, 2).Value();

  uint32_t handle = 0;
  // Each call whose id does not match its arguments returns 0 and has no effect: the handle stays
  // 0, no bank report arrives and no request is registered. For example, the write is given the
  // read's id.
  EXPECT_EQ(api.RequestAsyncRead(&kVendor, Record, kCtrl, readId + 1, &handle), 0);
  EXPECT_EQ(handle, 0u);
  EXPECT_EQ(api.RequestGetDeviceCount(&kVendor, nullptr, 0, countId - 1, nullptr), 0);
  EXPECT_EQ(api.RequestWriteOne(&kVendor, nullptr, 0, command.data(), 64, readId, nullptr), 0);
  EXPECT_EQ(api.RequestStatusWrite(&kBank, Record, kDel, bank, 2, countId, &handle), 0);
  EXPECT_EQ(shared.Keyboard().BankReportsReceived(), 0);
  EXPECT_EQ(shared.RequestCount(), 0);

  // With matching ids, every call succeeds.
  EXPECT_GT(api.RequestAsyncRead(&kVendor, Record, kCtrl, readId, &handle), 0);
  EXPECT_EQ(api.RequestGetDeviceCount(&kVendor, nullptr, 0, countId, nullptr), 1);
  EXPECT_GT(api.RequestWriteOne(&kVendor, nullptr, 0, command.data(), 64, writeId, nullptr), 0);
  uint32_t bankHandle = 0;
  EXPECT_GT(api.RequestStatusWrite(&kBank, Record, kDel, bank, 2, bankId, &bankHandle), 0);
  EXPECT_EQ(shared.Keyboard().BankReportsReceived(), 1);
  shared.WaitUntilIdle();
  // Deleting the read by its handle returns 1, and handle 0 returns 0.
  EXPECT_EQ(api.DeleteRequestFromUnitId(handle), 1);
  EXPECT_EQ(api.DeleteRequestFromUnitId(0), 0);
  {
    std::lock_guard<std::mutex> hold(seenLock);
    // Only the answer to command 1 reached a callback, because the bank write calls nobody back.
    ASSERT_EQ(seen.size(), 1u);
    EXPECT_EQ(seen[0].bytes[3], 1);
  }
  shared.Reset();
}

}  // namespace
}  // namespace tavrel::sim
