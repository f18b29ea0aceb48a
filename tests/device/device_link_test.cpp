// Standing requests, the event callback's dispatch and the workers it starts,
// against the simulated keyboard.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <future>

#include "device/upload.h"
#include "link_fixture.h"

namespace tavrel::device::testing {
namespace {

using Calls = std::vector<std::string>;

KeyMap FactoryMap() {
  KeyMap map = BuiltInDefaultKeyMap();
  map[0] = 0x02;  // a factory map the built-in one does not have
  map[1] = 0x02;
  map[2] = 0x04;
  return map;
}

TEST_F(LinkTest, ArrivalReadsTheKeyboardThenAsksForTheProfileAndOpensTheWindowOnce) {
  Keyboard().ResetToFactory(FactoryMap());
  Keyboard().SetMacroCapacityUnits(40);
  KeyMap mapAtProfileRefresh{};
  window_.onCall = [&](const std::string& call) {
    if (call == "refresh") mapAtProfileRefresh = state_.mirror.DefaultKeyMap();
  };

  link_->Start();
  Settle(1);

  EXPECT_EQ(window_.Calls(), (Calls{"refresh", "attached", "open"}));
  EXPECT_EQ(mapAtProfileRefresh, FactoryMap());
  EXPECT_EQ(state_.mirror.macroCapacity.load(), 40u * 128);
  EXPECT_EQ(state_.mirror.Settings()[kSettingsMacroCapacity], 40);
  EXPECT_EQ(state_.mirror.attachState.load(), 1);
  EXPECT_TRUE(state_.startHidden.load());

  // Removal and a second arrival: the window is not opened again.
  sim::TheSimulatedService().Unplug();
  Settle(2);
  sim::TheSimulatedService().Plug();
  Settle(3);
  EXPECT_EQ(window_.Calls(),
            (Calls{"refresh", "attached", "open", "close dialogs", "hide", "detached", "refresh", "attached"}));
}

// The window asked to open while a keyboard is on its way (a second start
// during an arrival) opens once the keyboard has been read; with none on its
// way the window is told so.
TEST_F(LinkTest, AnOpenAskedDuringAnArrivalOpensTheWindowOnceItIsRead) {
  state_.startHidden = true;
  sim::TheSimulatedService().Unplug();
  sim::TheSimulatedService().WaitUntilIdle();
  link_->Start();
  Settle(1);
  EXPECT_FALSE(link_->OpenOnArrival()) << "no keyboard on its way";

  bool askedWhileReading = false;
  window_.onCall = [&](const std::string& call) {
    if (call == "refresh") askedWhileReading = link_->OpenOnArrival();
  };
  sim::TheSimulatedService().Plug();
  Settle(2);
  EXPECT_TRUE(askedWhileReading);
  EXPECT_EQ(window_.Calls(), (Calls{"refresh", "attached", "open"})) << "opened once the keyboard is attached";
}

TEST_F(LinkTest, StandingRequestsDeleteTheirPreviousHandleFirst) {
  link_->Start();
  Settle(1);
  const Calls calls = ServiceCalls();
  ASSERT_GE(calls.size(), 4u);
  EXPECT_EQ(calls[0], "delete 0");
  EXPECT_EQ(calls[1].rfind("read 1129270867 -> ", 0), 0u) << calls[1];  // 'CONS'
  EXPECT_EQ(calls[2], "delete 0");
  EXPECT_EQ(calls[3].rfind("read 1129599564 -> ", 0), 0u) << calls[3];  // 'CTRL'
}

TEST_F(LinkTest, HiddenStartReadsTheKeyboardButLeavesTheWindowInTheTray) {
  state_.startHidden = true;
  link_->Start();
  Settle(1);
  EXPECT_EQ(window_.Calls(), (Calls{"refresh", "attached"}));
  EXPECT_EQ(state_.mirror.attachState.load(), 1);
}

TEST_F(LinkTest, StartWithoutKeyboardSetsStartHiddenSoALaterArrivalDoesNotOpen) {
  sim::TheSimulatedService().Unplug();
  sim::TheSimulatedService().WaitUntilIdle();
  link_->Start();
  Settle(1);
  EXPECT_TRUE(state_.startHidden.load());
  EXPECT_TRUE(window_.Calls().empty());

  sim::TheSimulatedService().Plug();
  Settle(2);
  EXPECT_EQ(window_.Calls(), (Calls{"refresh", "attached"}));
}

TEST_F(LinkTest, PresenceEqualToTheAttachStateChangesNothing) {
  StartAttached();
  const Calls before = window_.Calls();
  InjectPresence(1);
  Settle(2);
  EXPECT_EQ(window_.Calls(), before);
  EXPECT_TRUE(SentReports().empty());
}

// A worker slowed inside its window call while the next presence event comes in:
// the events are still handled one after the other, in their order.
TEST_F(LinkTest, QuickPresenceChangesAreHandledInTheirOrder) {
  auto slowOn = [this](const std::string& slowCall) {
    window_.onCall = [slowCall](const std::string& call) {
      if (call == slowCall) std::this_thread::sleep_for(std::chrono::milliseconds(50));
    };
  };
  StartAttached();
  slowOn("close dialogs");
  sim::TheSimulatedService().Unplug();
  sim::TheSimulatedService().Plug();
  Settle(3);
  EXPECT_EQ(state_.mirror.attachState.load(), 1);
  EXPECT_EQ(window_.Calls(), (Calls{"close dialogs", "hide", "detached", "refresh", "attached"}));

  window_.Forget();
  slowOn("refresh");
  sim::TheSimulatedService().Unplug();
  sim::TheSimulatedService().Plug();
  sim::TheSimulatedService().Unplug();
  Settle(6);
  EXPECT_EQ(state_.mirror.attachState.load(), 0);
  const Calls calls = window_.Calls();
  ASSERT_GE(calls.size(), 3u);
  EXPECT_EQ(Calls(calls.end() - 3, calls.end()), (Calls{"close dialogs", "hide", "detached"}));
}

TEST_F(LinkTest, RemovalForgetsTheActiveProfileClosesDialogsAndHides) {
  StartAttached();
  state_.activeProfile = 2;
  sim::TheSimulatedService().Unplug();
  Settle(2);
  EXPECT_EQ(state_.activeProfile.load(), -1);
  EXPECT_EQ(state_.mirror.attachState.load(), 0);
  const Calls calls = window_.Calls();
  EXPECT_EQ(Calls(calls.end() - 3, calls.end()), (Calls{"close dialogs", "hide", "detached"}));
}

TEST_F(LinkTest, UnreadableDefaultMapIsReportedAndThePreviousMapKept) {
  Keyboard().ResetToFactory(FactoryMap());
  Keyboard().AnswerWithStatus(0xFF, 3);  // the first chunk fails on every try
  state_.startHidden = true;
  link_->Start();
  Settle(1);
  EXPECT_EQ(state_.mirror.DefaultKeyMap(), BuiltInDefaultKeyMap());
  EXPECT_EQ(window_.Calls(), (Calls{"tell default map unread", "refresh", "attached"}));
  // Settings were still read.
  EXPECT_NE(state_.mirror.macroCapacity.load(), 0u);
}

TEST_F(LinkTest, WorkerWaitsForTheInitialisedWindowBeforeTheTrayIcon) {
  window_.initialised = false;
  link_->Start();
  sim::TheSimulatedService().WaitUntilIdle();
  EXPECT_FALSE(link_->WaitForWorkersFinished(1, 200));
  EXPECT_EQ(state_.mirror.attachState.load(), 0);

  window_.initialised = true;
  Settle(1);
  EXPECT_EQ(state_.mirror.attachState.load(), 1);
  const Calls calls = window_.Calls();
  EXPECT_EQ(calls.at(1), "attached");
}

TEST_F(LinkTest, BankKeyTogglesTheBankReportDeletingThePreviousRequestFirst) {
  StartAttached();
  sim::TheSimulatedService().PressBankKey();
  sim::TheSimulatedService().PressBankKey();
  sim::TheSimulatedService().WaitUntilIdle();

  const Calls calls = ServiceCalls();
  ASSERT_EQ(calls.size(), 4u);
  EXPECT_EQ(calls[0], "delete 0");
  EXPECT_EQ(calls[1].rfind("bank 05 03 -> ", 0), 0u) << calls[1];
  const std::string firstHandle = calls[1].substr(calls[1].find("-> ") + 3);
  EXPECT_NE(firstHandle, "0");
  EXPECT_EQ(calls[2], "delete " + firstHandle);
  EXPECT_EQ(calls[3].rfind("bank 05 02 -> ", 0), 0u) << calls[3];

  EXPECT_EQ(Keyboard().BankReportsReceived(), 2);
  EXPECT_EQ(Keyboard().LastBankReport(), (std::vector<uint8_t>{0x05, 0x02}));
  EXPECT_FALSE(state_.mirror.BankB());
  EXPECT_EQ(window_.Calls(), (Calls{"bank", "bank"}));
}

// A service may call back from inside a request made by the callback itself (here
// the bank write reports on its own request at once): that event is ignored and
// the dispatch does not lock itself out.
TEST_F(LinkTest, CallbackEnteredAgainFromTheBankWriteIsIgnored) {
  service::ServiceApi api = RecordingServiceApi();
  api.RequestStatusWrite = [](const service::Selector*, service::EventCallback callback, uint32_t tag, const void*,
                              uint32_t, uint32_t, uint32_t* handle) {
    service::RequestDescriptor request{tag, 0, nullptr, 0, nullptr};
    service::Event event{service::kEventInput, 0, &request};
    callback(&event);
    *handle = 77;
    return 1;
  };
  link_.reset();
  link_ = std::make_unique<DeviceLink>(api, state_, window_, clock_);
  StartAttached();

  sim::TheSimulatedService().PressBankKey();
  auto idle = std::async(std::launch::async, [] { sim::TheSimulatedService().WaitUntilIdle(); });
  if (idle.wait_for(std::chrono::seconds(10)) != std::future_status::ready) {
    ADD_FAILURE() << "the event callback is stuck inside the bank write";
    std::_Exit(1);  // its thread holds the link for good: nothing can be torn down
  }
  EXPECT_TRUE(state_.mirror.BankB());
  EXPECT_EQ(window_.Calls(), (Calls{"bank"}));
}

TEST_F(LinkTest, KeyboardEventCodesReachTheWindow) {
  StartAttached();
  sim::TheSimulatedService().SendEventCode(1025);
  sim::TheSimulatedService().SendEventCode(4242);  // unknown: nothing
  sim::TheSimulatedService().SendEventCode(6161);
  Settle(2);
  sim::TheSimulatedService().SendEventCode(6160);
  Settle(3);
  EXPECT_EQ(window_.Calls(), (Calls{"lighting", "signal on", "signal off"}));
}

// Service functions that misbehave on demand, over the recording ones.
std::atomic<bool> g_refuseSettingsReads{false};
std::atomic<int> g_standingReadsToRefuse{0};
std::atomic<int> g_bankWritesWithoutHandle{0};

int WriteOneRefusingSettingsReads(const service::Selector* selector, void* unused, uint32_t zero, const uint8_t* report,
                                  uint32_t length, uint32_t id, void* none) {
  if (g_refuseSettingsReads && length > kFieldCommand && report[kFieldCommand] == kCmdReadSettings) return 0;
  return RecordingServiceApi().RequestWriteOne(selector, unused, zero, report, length, id, none);
}
int AsyncReadRefusing(const service::Selector* selector, service::EventCallback callback, uint32_t tag, uint32_t id,
                      uint32_t* handle) {
  if (g_standingReadsToRefuse.fetch_sub(1) > 0) return 0;
  return RecordingServiceApi().RequestAsyncRead(selector, callback, tag, id, handle);
}
int BankWriteWithoutHandle(const service::Selector* selector, service::EventCallback callback, uint32_t tag,
                           const void* data, uint32_t length, uint32_t id, uint32_t* handle) {
  const int result = RecordingServiceApi().RequestStatusWrite(selector, callback, tag, data, length, id, handle);
  if (g_bankWritesWithoutHandle.fetch_sub(1) > 0) *handle = 0;
  return result;
}

class MisbehavingServiceTest : public LinkTest {
 protected:
  void SetUp() override {
    LinkTest::SetUp();
    service::ServiceApi api = RecordingServiceApi();
    api.RequestWriteOne = &WriteOneRefusingSettingsReads;
    api.RequestAsyncRead = &AsyncReadRefusing;
    api.RequestStatusWrite = &BankWriteWithoutHandle;
    link_.reset();
    link_ = std::make_unique<DeviceLink>(api, state_, window_, clock_);
  }
  void TearDown() override {
    LinkTest::TearDown();
    g_refuseSettingsReads = false;
    g_standingReadsToRefuse = 0;
    g_bankWritesWithoutHandle = 0;
  }
};

TEST_F(MisbehavingServiceTest, UnreadableSettingsKeepThePreviousCapacityAndUploadsRefuseMacros) {
  g_refuseSettingsReads = true;
  state_.startHidden = true;
  link_->Start();
  Settle(1);
  EXPECT_EQ(state_.mirror.macroCapacity.load(), 0u);
  EXPECT_EQ(window_.Calls(), (Calls{"refresh", "attached"}));  // nothing is said
  state_.record.Edit(BuildDefaultRecord);
  state_.activeProfile = 0;
  ForgetServiceCalls();
  const UploadResult upload = Upload(state_, Commands(), false);
  EXPECT_EQ(upload.result, 0);
  EXPECT_EQ(upload.macroFit, MacroFit::kRefuse);
  EXPECT_TRUE(SentReports().empty());

  g_refuseSettingsReads = false;
  Keyboard().SetMacroCapacityUnits(10);
  sim::TheSimulatedService().Unplug();
  sim::TheSimulatedService().Plug();
  Settle(3);
  EXPECT_EQ(state_.mirror.macroCapacity.load(), 1280u);
  g_refuseSettingsReads = true;
  Keyboard().SetMacroCapacityUnits(20);
  sim::TheSimulatedService().Unplug();
  sim::TheSimulatedService().Plug();
  Settle(5);
  EXPECT_EQ(state_.mirror.macroCapacity.load(), 1280u);
}

// A refused request or one answered with handle 0 is not reported; the next
// time the link issues it, it deletes handle 0 first.
TEST_F(MisbehavingServiceTest, RefusedRequestsAndZeroHandlesAreReissuedAfterDeletingHandleZero) {
  g_standingReadsToRefuse = 1;  // the consumer read
  StartAttached();
  g_standingReadsToRefuse = 0;
  link_->Start();
  Settle(2);
  const Calls reissue = ServiceCalls();
  ASSERT_GE(reissue.size(), 4u);
  EXPECT_EQ(reissue[0], "delete 0");
  EXPECT_EQ(reissue[1].rfind("read 1129270867 -> ", 0), 0u) << reissue[1];  // 'CONS'
  EXPECT_NE(reissue[2], "delete 0");                                        // the vendor read had a handle

  ForgetServiceCalls();
  g_bankWritesWithoutHandle = 1;
  sim::TheSimulatedService().PressBankKey();
  sim::TheSimulatedService().PressBankKey();
  sim::TheSimulatedService().WaitUntilIdle();
  const Calls bank = ServiceCalls();
  ASSERT_EQ(bank.size(), 4u);
  EXPECT_EQ(bank[2], "delete 0");
  EXPECT_EQ(window_.Calls(), (Calls{"bank", "bank"}));
}

TEST_F(LinkTest, TrayIconWorkersTakeTurns) {
  StartAttached();
  std::atomic<int> inside{0}, most{0};
  window_.onCall = [&](const std::string& call) {
    if (call.rfind("signal", 0) != 0) return;
    const int now = ++inside;
    for (int seen = most.load(); now > seen && !most.compare_exchange_weak(seen, now);) {
    }
    std::this_thread::sleep_for(std::chrono::milliseconds(20));
    --inside;
  };
  for (uint16_t code : {6161, 6160, 6161}) sim::TheSimulatedService().SendEventCode(code);
  Settle(4);
  EXPECT_EQ(most.load(), 1);
  Calls calls = window_.Calls();
  std::sort(calls.begin(), calls.end());
  EXPECT_EQ(calls, (Calls{"signal off", "signal on", "signal on"}));
}

// Presence belongs to the vendor request; the same event on the consumer request means nothing.
TEST_F(LinkTest, PresenceOnTheConsumerRequestIsIgnored) {
  StartAttached();
  const uint64_t finished = link_->WorkersFinished();
  InjectPresence(2, kTagConsumer);  // would be an arrival of two keyboards
  InjectPresence(0);
  Settle(finished + 1);
  EXPECT_EQ(state_.mirror.attachState.load(), 0);
  EXPECT_EQ(window_.Calls(), (Calls{"close dialogs", "hide", "detached"}));
}

TEST_F(LinkTest, VendorInputWhileNobodyWaitsIsDropped) {
  StartAttached();
  const Report answer = BuildCommandReport(kCmdBegin, 0, 0);
  InjectVendorInput(answer.data(), answer.size());
  // The next command still gets its own answer, on the first try.
  std::vector<uint8_t> settings(48);
  EXPECT_EQ(Commands().ReadSettings(settings.data()), kDone);
  EXPECT_EQ(SentReports().size(), 1u);
}

}  // namespace
}  // namespace tavrel::device::testing

namespace tavrel::device::testing {
namespace {

// Waits for answers in real time, as long as it takes.
class PatientClock : public Clock {
 public:
  void SleepMs(int) override {}
  WaitResult Wait(AutoResetEvent& event, int) override {
    return event.WaitFor(600000) ? WaitResult::kSignalled : WaitResult::kTimedOut;
  }
};

TEST(LinkShutdown, DestroyingTheLinkEndsAnExchangeInFlightAndLeavesTheWindowAlone) {
  sim::TheSimulatedService().Reset();
  ForgetServiceCalls();
  sim::TheSimulatedService().Keyboard().DropAnswers(1000);
  ProgramState state;
  RecordingWindow window;
  PatientClock clock;
  auto link = std::make_unique<DeviceLink>(RecordingServiceApi(), state, window, clock);
  link->Start();
  for (;;) {  // the arrival's first read is out and its answer will never come
    {
      std::lock_guard<std::mutex> hold(TheServiceRecord().lock);
      if (!TheServiceRecord().reports.empty()) break;
    }
    std::this_thread::sleep_for(std::chrono::milliseconds(1));
  }
  link.reset();  // returns only once the worker has ended
  std::lock_guard<std::mutex> hold(TheServiceRecord().lock);
  EXPECT_EQ(TheServiceRecord().reports.size(), 1u);
  EXPECT_TRUE(window.Calls().empty());
  EXPECT_EQ(state.mirror.attachState.load(), 0);
}

}  // namespace
}  // namespace tavrel::device::testing
