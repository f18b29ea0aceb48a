// The lighting operations against the simulated keyboard: where a byte lands,
// how a record is read, and what a failing keyboard gives back.
#include "device/lighting.h"

#include <gtest/gtest.h>

#include <functional>

#include "link_fixture.h"
#include "model/little_endian.h"

namespace tavrel::device::testing {
namespace {

using sim::Area;

class LightingTest : public AttachedLinkTest {
 protected:
  // Reads all three profile records straight from the simulator's memory rather than through the
  // link's commands, so the checks below can call it without adding to SentReports.
  std::vector<uint8_t> LightingArea() { return Keyboard().Read(Area::kLighting, 0, 3 * kLightingRecordBytes); }
  std::vector<int> SentCommands() {
    std::vector<int> commands;
    // Byte 3 of each recorded report is its command code, the value compared against the kCmd
    // constants.
    for (const auto& report : SentReports()) commands.push_back(report[3]);
    return commands;
  }
};

// Each case starts from the area as it stands, so the expectation changes one byte and any stray
// write to a neighbouring profile fails the comparison.
TEST_F(LightingTest, ByteLandsAtItsOffsetInTheProfilesRecordOnly) {
  struct Case {
    int profile, offset;
    uint8_t value;
  } cases[] = {
      {0, kLightingReportRate, 2},
      {2, kLightingReportRate, 3},
      {1, kLightingEffect, 254},
      {2, 41, 0x5A},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(::testing::Message() << "profile " << c.profile << " offset " << c.offset);
    // Clears the previous case's reports so that report 1 below is this case's write.
    ForgetServiceCalls();
    std::vector<uint8_t> expected = LightingArea();
    expected[c.profile * kLightingRecordBytes + c.offset] = c.value;

    EXPECT_EQ(WriteLightingByte(Commands(), c.profile, c.offset, c.value), kDone);
    EXPECT_EQ(LightingArea(), expected);
    EXPECT_EQ(SentCommands(), (std::vector<int>{kCmdBegin, kCmdWriteLighting, kCmdEnd}));
    // The write sits between Begin and End. Byte 4 is its length, here one byte, and bytes 5 and 6
    // are the offset across the whole area at 42 bytes per profile. For profile 2 at offset 41
    // that gives 2 * 42 + 41 = 125.
    const std::vector<uint8_t> write = SentReports().at(1);
    EXPECT_EQ(write[4], 1);
    EXPECT_EQ(ReadU16(&write[5]), c.profile * 42 + c.offset);
  }
}

// The cases show what the read hands back. A rate of 0 or 3 and a tool of 0 or 1 come back
// unchanged. A rate of 4 or 255 comes back as 3, and a tool of 2 or 255 comes back as 0.
TEST_F(LightingTest, RecordIsTheProfilesOwnWithReportRateAndToolReadAsThePanelTakesThem) {
  struct Case {
    uint8_t rate, tool, readRate, readTool;
  } cases[] = {
      {0, 0, 0, 0},
      {3, 1, 3, 1},
      {4, 2, 3, 0},
      {255, 255, 3, 0},
  };
  // Each byte 0x80 + i differs from its neighbours and from the 0x11 fill of the other records, so
  // bytes from profile 0 or 2 would show.
  std::vector<uint8_t> record(kLightingRecordBytes);
  for (size_t i = 0; i < record.size(); ++i) record[i] = static_cast<uint8_t>(0x80 + i);
  ASSERT_TRUE(Keyboard().Write(Area::kLighting, 0, std::vector<uint8_t>(3 * kLightingRecordBytes, 0x11)));
  for (const Case& c : cases) {
    SCOPED_TRACE(::testing::Message() << "rate " << int(c.rate) << " tool " << int(c.tool));
    record[kLightingReportRate] = c.rate;
    record[kLightingTool] = c.tool;
    // Offset kLightingRecordBytes is profile 1's record, the one read below.
    ASSERT_TRUE(Keyboard().Write(Area::kLighting, kLightingRecordBytes, record));
    ForgetServiceCalls();

    const LightingRead read = ReadLightingRecord(Commands(), 1);
    EXPECT_EQ(read.result, kDone);
    std::vector<uint8_t> expected = record;
    expected[kLightingReportRate] = c.readRate;
    expected[kLightingTool] = c.readTool;
    EXPECT_EQ(std::vector<uint8_t>(read.record.begin(), read.record.end()), expected);
    EXPECT_EQ(SentCommands(), std::vector<int>{kCmdReadLighting});  // the caller brackets its reads
  }
}

TEST_F(LightingTest, UserSetsAreTheTenSetsOfTheProfilesPage) {
  std::vector<uint8_t> page(kUserSetsPageBytes);
  // Position-dependent values, so a chunk read from the wrong offset shows in the comparison.
  for (size_t i = 0; i < page.size(); ++i) page[i] = static_cast<uint8_t>(i + 1);
  ASSERT_TRUE(Keyboard().Write(Area::kUserSets, 2 * kUserSetsPageBytes, page));

  const UserSetsRead read = ReadProfileUserSets(Commands(), 2);
  EXPECT_EQ(read.result, kDone);
  std::vector<uint8_t> expected(page.begin(), page.begin() + kUserSetsReadBytes);
  expected.resize(kUserSetsPageBytes, 0);  // the page's tail is not read
  EXPECT_EQ(std::vector<uint8_t>(read.sets.begin(), read.sets.end()), expected);

  // The read takes four 54-byte chunks starting at profile 2's page. That page begins at 2 * 256 =
  // 512, so the next chunks start at 566, 620 and 674.
  std::vector<int> offsets;
  for (const auto& report : SentReports()) {
    EXPECT_EQ(report[3], kCmdReadUserSets);
    EXPECT_EQ(report[4], 54);
    offsets.push_back(ReadU16(&report[5]));
  }
  EXPECT_EQ(offsets, (std::vector<int>{512, 566, 620, 674}));
}

TEST_F(LightingTest, FailingKeyboardGivesItsCodeAndNothingChanges) {
  struct Case {
    const char* name;
    std::function<void(sim::KeyboardSimulator&)> fault;
    int result;
  } cases[] = {
      {"refusing every command", [](auto& k) { k.AnswerWithStatus(0xFF, 1000); }, kStatusFF},
      {"service refuses to send", [](auto& k) { k.RefuseReports(true); }, kRefused},
  };
  // Taken once before any fault. After ClearFaults at the end it proves that no faulty exchange
  // left a byte in the area.
  const std::vector<uint8_t> before = LightingArea();
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    Keyboard().ClearFaults();
    c.fault(Keyboard());
    EXPECT_EQ(WriteLightingByte(Commands(), 0, kLightingReportRate, 1), c.result);
    const LightingRead record = ReadLightingRecord(Commands(), 0);
    EXPECT_EQ(record.result, c.result);
    // A failed read leaves its output value-initialised, never partly filled.
    EXPECT_EQ(record.record, LightingRecord{});
    const UserSetsRead sets = ReadProfileUserSets(Commands(), 0);
    EXPECT_EQ(sets.result, c.result);
    EXPECT_EQ(sets.sets, UserSets{});
  }
  Keyboard().ClearFaults();
  EXPECT_EQ(LightingArea(), before);
}

}  // namespace
}  // namespace tavrel::device::testing
