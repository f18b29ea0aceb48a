// The command set against the simulated keyboard: what goes on the wire, what
// lands in the keyboard's memory, and the result codes of every failure.
#include <gtest/gtest.h>

#include <functional>
#include <numeric>

#include "link_fixture.h"
#include "model/little_endian.h"

namespace tavrel::device::testing {
namespace {

using sim::Area;

// The memory offset a report addresses, read little-endian from bytes 5 and 6.
int Offset(const std::vector<uint8_t>& report) { return ReadU16(&report[5]); }

// Bytes counting up from seed and wrapping past 255. For example, Pattern(57, 1) gives 1 to 57.
std::vector<uint8_t> Pattern(size_t count, uint8_t seed) {
  std::vector<uint8_t> bytes(count);
  std::iota(bytes.begin(), bytes.end(), seed);
  return bytes;
}

class ProtocolTest : public AttachedLinkTest {};

// Page 1 covers bytes 512 to 1023. Nine 56-byte chunks cover 504 bytes, so the tenth carries the
// last 8 bytes at 512 + 504 = 1016.
TEST_F(ProtocolTest, KeyMapPageIsReadIn56ByteChunksEndingWith8AtOffset1016) {
  const auto table = Pattern(512, 7);
  ASSERT_TRUE(Keyboard().Write(Area::kKeyTables, 512, table));

  std::vector<uint8_t> read(512);
  EXPECT_EQ(Commands().ReadKeyMap(read.data(), 1), kDone);
  EXPECT_EQ(read, table);

  const auto sent = SentReports();
  ASSERT_EQ(sent.size(), 10u);
  for (size_t i = 0; i < sent.size(); ++i) {
    EXPECT_EQ(sent[i][3], kCmdReadKeyMap);
    EXPECT_EQ(Offset(sent[i]), 512 + 56 * static_cast<int>(i));
    EXPECT_EQ(sent[i][4], i < 9 ? 56 : 8);
  }
  EXPECT_EQ(Offset(sent.back()), 1016);
}

TEST_F(ProtocolTest, KeyMapWriteLandsInItsPageOnly) {
  const auto table = Pattern(512, 3);
  const auto pageBefore = Keyboard().Read(Area::kKeyTables, 512, 512);
  // Page 2 starts at 2 * 512 = 1024. Page 1 is compared afterwards to show that nothing spilled
  // back into it.
  EXPECT_EQ(Commands().WriteKeyMap(table.data(), 2), kDone);
  EXPECT_EQ(Keyboard().Read(Area::kKeyTables, 1024, 512), table);
  EXPECT_EQ(Keyboard().Read(Area::kKeyTables, 512, 512), pageBefore);
}

TEST_F(ProtocolTest, PageAbove2IsRefusedBeforeAnythingIsSent) {
  std::vector<uint8_t> map(512);
  // Only pages 0 to 2 exist. Pages 3 and -1 are refused before any exchange, so no report is
  // recorded.
  EXPECT_EQ(Commands().ReadKeyMap(map.data(), 3), kBadPage);
  EXPECT_EQ(Commands().WriteKeyMap(map.data(), 3), kBadPage);
  EXPECT_EQ(Commands().ReadKeyMap(map.data(), -1), kBadPage);
  EXPECT_TRUE(SentReports().empty());
}

TEST_F(ProtocolTest, MacroAreaOf57BytesTravelsAs56AtZeroAnd1At56) {
  const auto macros = Pattern(57, 1);
  EXPECT_EQ(Commands().WriteMacroArea(macros.data(), 57), kDone);
  const auto sent = SentReports();
  ASSERT_EQ(sent.size(), 2u);
  EXPECT_EQ(sent[0][4], 56);
  EXPECT_EQ(Offset(sent[0]), 0);
  EXPECT_EQ(sent[1][4], 1);
  EXPECT_EQ(Offset(sent[1]), 56);
  EXPECT_EQ(Keyboard().Read(Area::kMacros, 0, 57), macros);

  std::vector<uint8_t> back(57);
  EXPECT_EQ(Commands().ReadMacroArea(back.data(), 57), kDone);
  EXPECT_EQ(back, macros);

  ForgetServiceCalls();
  // A zero-length area counts as done without sending anything.
  EXPECT_EQ(Commands().WriteMacroArea(macros.data(), 0), kDone);
  EXPECT_TRUE(SentReports().empty());
}

TEST_F(ProtocolTest, SettingsLightingAndUserSetsAddressTheirAreas) {
  auto settings = Keyboard().Read(Area::kSettings, 0, 48);
  std::vector<uint8_t> read(48);
  EXPECT_EQ(Commands().ReadSettings(read.data()), kDone);
  EXPECT_EQ(read, settings);
  EXPECT_EQ(SentReports().at(0)[1], 0x33);

  // Settings byte 10 is the active profile, as the simulator's ActiveProfile confirms after the
  // write.
  settings[10] = 2;
  EXPECT_EQ(Commands().WriteSettings(settings.data()), kDone);
  EXPECT_EQ(Keyboard().ActiveProfile(), 2);

  const auto record = Pattern(42, 9);
  EXPECT_EQ(Commands().WriteLighting(record.data(), 42, 84), kDone);
  // The buffer holds a whole 56-byte chunk while only 42 bytes are asked for, so only those 42 are
  // compared.
  std::vector<uint8_t> lighting(56);
  EXPECT_EQ(Commands().ReadLighting(lighting.data(), 42, 84), kDone);
  EXPECT_TRUE(std::equal(record.begin(), record.end(), lighting.begin()));

  state_.panelProfile = 2;
  const auto sets = Pattern(21, 40);
  // The write takes its profile from state_.panelProfile, so it lands at 2 * 256 + 21. The read
  // below names profile 2 itself.
  EXPECT_EQ(Commands().WriteUserSets(sets.data(), 21, 21), kDone);
  EXPECT_EQ(Keyboard().Read(Area::kUserSets, 2 * 256 + 21, 21), sets);
  std::vector<uint8_t> readSets(56);
  EXPECT_EQ(Commands().ReadUserSets(readSets.data(), 21, 21, 2), kDone);
  EXPECT_TRUE(std::equal(sets.begin(), sets.end(), readSets.begin()));
}

TEST_F(ProtocolTest, EndIsSentAfterA10MsPause) {
  EXPECT_EQ(Commands().Begin(), kDone);
  // Begin is sent without a pause. The virtual clock records only sleeps other than 1 and 50 ms,
  // so the sleep list here shows just the pause before End.
  EXPECT_TRUE(clock_.Sleeps().empty());
  EXPECT_EQ(Commands().End(), kDone);
  EXPECT_EQ(clock_.Sleeps(), std::vector<int>{10});
  EXPECT_EQ(SentReports().at(1)[3], kCmdEnd);
}

TEST_F(ProtocolTest, StaleAnswerIsIgnoredAndTheCommandSentAgain) {
  // One answer for a different command: the same report is sent again after one 10 ms pause, and
  // the read still succeeds.
  Keyboard().AnswerWithWrongCommand(1);
  std::vector<uint8_t> settings(48);
  EXPECT_EQ(Commands().ReadSettings(settings.data()), kDone);
  EXPECT_EQ(settings, Keyboard().Read(Area::kSettings, 0, 48));
  const auto sent = SentReports();
  ASSERT_EQ(sent.size(), 2u);
  EXPECT_EQ(sent[0], sent[1]);
  EXPECT_EQ(clock_.Sleeps(), std::vector<int>{10});
}

TEST_F(ProtocolTest, ExchangeFailuresGiveTheirResultCodes) {
  struct Case {
    const char* name;
    std::function<void(sim::KeyboardSimulator&)> fault;
    int result;
    size_t reportsSent;
    int64_t virtualMs;  // time the exchange took
  };
  // Each resend follows a 10 ms pause, so three sends cost 20 ms. A lost answer also costs a
  // timed-out wait. Three lost answers take 3020 ms, which leaves 1000 ms per wait. One FE status
  // followed by success means two sends and 10 ms. A refused send stops at once and takes no time.
  const Case cases[] = {
      {"three mismatches", [](auto& k) { k.AnswerWithWrongCommand(3); }, kNoAnswer, 3, 20},
      {"three lost answers", [](auto& k) { k.DropAnswers(3); }, kNoAnswer, 3, 3020},
      {"status FE every time", [](auto& k) { k.AnswerWithStatus(0xFE, 3); }, kStatusFE, 3, 20},
      {"status FF every time", [](auto& k) { k.AnswerWithStatus(0xFF, 3); }, kStatusFF, 3, 20},
      {"status FE once", [](auto& k) { k.AnswerWithStatus(0xFE, 1); }, kDone, 2, 10},
      {"refused", [](auto& k) { k.RefuseReports(true); }, kRefused, 1, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    ForgetServiceCalls();
    Keyboard().ClearFaults();
    c.fault(Keyboard());
    // This is virtual time, advanced only by the clock's sleeps and timed-out waits.
    const int64_t before = clock_.NowMs();
    EXPECT_EQ(Commands().Begin(), c.result);
    EXPECT_EQ(SentReports().size(), c.reportsSent);
    EXPECT_EQ(clock_.NowMs() - before, c.virtualMs);
  }
}

TEST_F(ProtocolTest, PagedTransferStopsAtTheFirstFailure) {
  std::vector<uint8_t> map(512);
  Keyboard().DropAnswers(3);
  // The first chunk fails after its three sends, and the transfer stops there without sending any
  // later chunk.
  EXPECT_EQ(Commands().ReadDefaultKeyMap(map.data()), kNoAnswer);
  EXPECT_EQ(SentReports().size(), 3u);
}

TEST_F(ProtocolTest, NoKeyboardAnswersZeroAtOnceWithoutSending) {
  sim::TheSimulatedService().Unplug();
  // The unplug's detach is the second worker after the arrival's, so waiting for two means the
  // link has seen the keyboard go.
  Settle(2);
  ForgetServiceCalls();
  std::vector<uint8_t> buffer(512);
  const std::function<int(KeyboardCommands&)> commands[] = {
      [](auto& c) { return c.Begin(); },
      [](auto& c) { return c.End(); },
      [&](auto& c) { return c.ReadSettings(buffer.data()); },
      [&](auto& c) { return c.WriteSettings(buffer.data()); },
      [&](auto& c) { return c.ReadLighting(buffer.data(), 42, 0); },
      [&](auto& c) { return c.WriteLighting(buffer.data(), 42, 0); },
      [&](auto& c) { return c.ReadKeyMap(buffer.data(), 0); },
      [&](auto& c) { return c.WriteKeyMap(buffer.data(), 0); },
      [&](auto& c) { return c.ReadMacroArea(buffer.data(), 100); },
      [&](auto& c) { return c.WriteMacroArea(buffer.data(), 100); },
      [&](auto& c) { return c.ReadDefaultKeyMap(buffer.data()); },
      [&](auto& c) { return c.ReadUserSets(buffer.data(), 21, 0, 0); },
      [&](auto& c) { return c.WriteUserSets(buffer.data(), 21, 0); },
  };
  // Every command, paged or not, returns kNoKeyboard, and not one report reaches the service.
  for (const auto& command : commands) EXPECT_EQ(command(Commands()), kNoKeyboard);
  EXPECT_TRUE(SentReports().empty());
}

}  // namespace
}  // namespace tavrel::device::testing
