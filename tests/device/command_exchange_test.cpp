// The exchange over a service that answers at once on the caller's thread, for
// the cases the simulated keyboard cannot stage: a channel already claimed by
// another exchange, and a wait that fails.
#include <gtest/gtest.h>

#include "device/command_exchange.h"
#include "device/command_report.h"
#include "device/keyboard_commands.h"
#include "fakes.h"

namespace tavrel::device {
namespace {

AnswerChannel* g_channel = nullptr;
int g_sent = 0;

int Count(const service::Selector*, void*, uint32_t, uint32_t, void*) { return 1; }
int EchoAnswer(const service::Selector*, void*, uint32_t, const uint8_t* report, uint32_t length, uint32_t, void*) {
  ++g_sent;
  g_channel->Deliver(report, length);
  return 1;
}

class ExchangeTest : public ::testing::Test {
 protected:
  void SetUp() override {
    g_channel = &channel_;
    g_sent = 0;
    api_.RequestGetDeviceCount = &Count;
    api_.RequestWriteOne = &EchoAnswer;
  }
  int Send(uint8_t command) {
    const Report report = BuildCommandReport(command, 0, 0);
    Report answer{};
    size_t length = 99;
    const int result = exchange_.Exchange(report.data(), report.size(), answer.data(), answer.size(), &length);
    lastLength_ = length;
    return result;
  }
  service::ServiceApi api_;
  AnswerChannel channel_;
  testing::VirtualClock clock_;
  CommandExchange exchange_{api_, channel_, clock_};
  size_t lastLength_ = 0;
};

TEST_F(ExchangeTest, ChannelClaimedByAnotherExchangeIsTakenOverAfter1001Ms) {
  channel_.Publish(64);  // another exchange is waiting and never finishes
  EXPECT_EQ(Send(kCmdBegin), kDone);
  EXPECT_EQ(clock_.Sleeps(), std::vector<int>{1001});
  EXPECT_EQ(g_sent, 1);
  EXPECT_EQ(lastLength_, 64u);
  EXPECT_FALSE(channel_.Awaited());
}

TEST_F(ExchangeTest, FailedWaitEndsWithZeroAndReleasesTheChannel) {
  clock_.failWaits = true;
  EXPECT_EQ(Send(kCmdBegin), kNoKeyboard);
  EXPECT_EQ(g_sent, 1);
  EXPECT_EQ(lastLength_, 0u);
  EXPECT_FALSE(channel_.Awaited());
}

TEST_F(ExchangeTest, AnswerArrivingWhileNobodyWaitsIsDropped) {
  const Report stray = BuildCommandReport(kCmdEnd, 0, 0);
  channel_.Deliver(stray.data(), stray.size());
  EXPECT_FALSE(channel_.Event().WaitFor(0));
  // The next exchange sees only its own answer.
  EXPECT_EQ(Send(kCmdBegin), kDone);
  EXPECT_EQ(g_sent, 1);
}

}  // namespace
}  // namespace tavrel::device
