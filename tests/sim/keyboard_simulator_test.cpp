/*
 * Checks the simulator's vendor report protocol. A report carries id 4 in byte 0, a checksum in
 * bytes 1 and 2, the command in byte 3, the length in byte 4, a 16-bit offset in bytes 5 and 6 and
 * the status in byte 7, with up to 56 data bytes from byte 8. Reads copy area bytes into the
 * answer and writes copy data into memory. Bad reports get an error status and change nothing.
 * Parameterized tests run each read and write command against its area; others cover settings
 * writes, factory state, save timing and macro capacity.
 */
#include "sim/keyboard_simulator.h"

#include <gtest/gtest.h>

#include "sim_test_reports.h"

namespace tavrel::sim {
namespace {

// Data starts after the 8-byte header, so length bytes are copied from byte 8.
std::vector<uint8_t> AnswerData(const Report& answer, size_t length) {
  return {answer.begin() + 8, answer.begin() + 8 + static_cast<long>(length)};
}

class KeyboardSimulatorTest : public testing::Test {
 protected:
  // A missing answer fails the test but still returns an all-zero report, so the checks that
  // follow can run.
  Report Send(const Report& report) {
    const auto outcome = keyboard.Receive(report);
    EXPECT_TRUE(outcome.answer.has_value());
    return outcome.answer.value_or(Report{});
  }
  KeyboardSimulator keyboard;
};

// name becomes the parameterized test's suffix; command, area and offset say which bytes the
// report addresses.
struct AreaCommand {
  const char* name;
  uint8_t command;
  Area area;
  uint16_t offset;
};

class ReadCommandTest : public KeyboardSimulatorTest, public testing::WithParamInterface<AreaCommand> {};

TEST_P(ReadCommandTest, AnswersTheAddressedBytesWithTheCommandEchoed) {
  const AreaCommand c = GetParam();
  // The bytes are placed through the direct memory write, so only the read path is under test.
  keyboard.Write(c.area, c.offset, Pattern(40, 0x51));
  const Report answer = Send(CommandReport(c.command, 40, c.offset));

  EXPECT_EQ(answer[0], 4);
  EXPECT_EQ(answer[3], c.command);
  EXPECT_EQ(answer[4], 40);
  EXPECT_EQ(ReadU16(&answer[5]), c.offset);
  EXPECT_EQ(answer[7], 0);
  EXPECT_EQ(ReadU16(&answer[1]), ReportChecksum(answer));
  EXPECT_EQ(AnswerData(answer, 40), Pattern(40, 0x51));
  // Byte 63 lies past the 40 requested bytes and must stay zero.
  EXPECT_EQ(AnswerData(answer, 56).back(), 0) << "bytes beyond the length stay zero";
}

// Several offsets end right at an area's end; 8192 - 40 reads the last 40 bytes of the 8192-byte
// macro area.
INSTANTIATE_TEST_SUITE_P(EveryRead, ReadCommandTest,
                         testing::Values(AreaCommand{"ReadSettings", 3, Area::kSettings, 0},
                                         AreaCommand{"ReadLighting", 5, Area::kLighting, 42},
                                         AreaCommand{"ReadKeyMap", 7, Area::kKeyTables, 512 + 504 - 40},
                                         AreaCommand{"ReadMacroArea", 9, Area::kMacros, 8192 - 40},
                                         AreaCommand{"ReadDefaultKeyMap", 15, Area::kDefaultKeyMap, 112},
                                         AreaCommand{"ReadUserSets", 16, Area::kUserSets, 2 * 256 + 162}),
                         [](const auto& info) { return std::string(info.param.name); });

class WriteCommandTest : public KeyboardSimulatorTest, public testing::WithParamInterface<AreaCommand> {};

// Comparing the whole area before and after catches any stray change outside the 56 written bytes.
TEST_P(WriteCommandTest, ChangesExactlyTheAddressedBytes) {
  const AreaCommand c = GetParam();
  const size_t size = keyboard.AreaSize(c.area);
  const std::vector<uint8_t> before = keyboard.Read(c.area, 0, size);
  const std::vector<uint8_t> data = Pattern(56, 0x90);

  const auto outcome = keyboard.Receive(CommandReport(c.command, 56, c.offset, data));

  ASSERT_TRUE(outcome.answer);
  EXPECT_EQ((*outcome.answer)[7], 0);
  EXPECT_TRUE(outcome.memoryChanged);
  std::vector<uint8_t> expected = before;
  std::copy(data.begin(), data.end(), expected.begin() + c.offset);
  EXPECT_EQ(keyboard.Read(c.area, 0, size), expected);
}

INSTANTIATE_TEST_SUITE_P(EveryWrite, WriteCommandTest,
                         testing::Values(AreaCommand{"WriteLighting", 6, Area::kLighting, 126 - 56},
                                         AreaCommand{"WriteKeyMap", 8, Area::kKeyTables, 1024 + 56},
                                         AreaCommand{"WriteMacroArea", 10, Area::kMacros, 8192 - 56},
                                         AreaCommand{"WriteUserSets", 17, Area::kUserSets, 256 + 45}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(KeyboardSimulatorTest, ReadPastTheEndOfAnAreaGivesZerosThere) {
  // The lighting read of the third record asks for 56 bytes at 84 of 126.
  keyboard.Write(Area::kLighting, 84, Pattern(42, 1));
  // Unlike a write, a read that starts inside the area may run past its end: 84 + 56 = 140, and
  // the 14 bytes past 126 come back as zeros.
  const Report answer = Send(CommandReport(5, 56, 84));
  EXPECT_EQ(answer[7], 0);
  EXPECT_EQ(AnswerData(answer, 42), Pattern(42, 1));
  EXPECT_EQ(AnswerData(answer, 56), [] {
    auto bytes = Pattern(42, 1);
    bytes.resize(56, 0);
    return bytes;
  }());
}

// Commands 1 and 2 carry no data. They are echoed with status 0 and leave memory unchanged.
TEST_F(KeyboardSimulatorTest, BeginAndEndAreAnsweredWithoutTouchingMemory) {
  for (uint8_t command : {1, 2}) {
    const auto outcome = keyboard.Receive(CommandReport(command, 0, 0));
    ASSERT_TRUE(outcome.answer);
    EXPECT_EQ((*outcome.answer)[3], command);
    EXPECT_EQ((*outcome.answer)[7], 0);
    EXPECT_FALSE(outcome.memoryChanged);
  }
}

struct BadCommand {
  const char* name;
  Report report;
  uint8_t status;
};

class BadCommandTest : public KeyboardSimulatorTest, public testing::WithParamInterface<BadCommand> {};

// The key tables (1536 bytes, three 512-byte profiles) and the lighting are compared before and
// after, and the refused answer must carry zero data.
TEST_P(BadCommandTest, IsAnsweredWithAnErrorStatusAndChangesNothing) {
  const std::vector<uint8_t> keyTables = keyboard.Read(Area::kKeyTables, 0, 1536);
  const std::vector<uint8_t> lighting = keyboard.Read(Area::kLighting, 0, 126);
  const auto outcome = keyboard.Receive(GetParam().report);
  ASSERT_TRUE(outcome.answer);
  EXPECT_EQ((*outcome.answer)[3], GetParam().report[3]);
  EXPECT_EQ((*outcome.answer)[7], GetParam().status);
  EXPECT_EQ(AnswerData(*outcome.answer, 56), std::vector<uint8_t>(56, 0));
  EXPECT_FALSE(outcome.memoryChanged);
  EXPECT_EQ(keyboard.Read(Area::kKeyTables, 0, 1536), keyTables);
  EXPECT_EQ(keyboard.Read(Area::kLighting, 0, 126), lighting);
}

Report WithBadChecksum() {
  Report report = CommandReport(8, 56, 0, Pattern(56, 7));
  // Flipping one bit of the checksum bytes makes the checksum mismatch.
  report[1] ^= 1;
  return report;
}

Report WithReportId(uint8_t id) {
  Report report = CommandReport(8, 8, 0, Pattern(8, 7));
  report[0] = id;
  return report;
}

// The cases: 1532 + 8 passes the 1536-byte key tables, 84 + 56 passes the 126-byte lighting, a
// read starts at offset 126, command 11 is unknown, 57 is more than 56 bytes, and report id 3 is
// not the vendor id.
INSTANTIATE_TEST_SUITE_P(
    Cases, BadCommandTest,
    testing::Values(BadCommand{"BadChecksum", WithBadChecksum(), kStatusBadChecksum},
                    BadCommand{"WritePastTheKeyTables", CommandReport(8, 8, 1536 - 4, Pattern(8, 1)), 0xFF},
                    BadCommand{"WritePastTheLighting", CommandReport(6, 56, 84, Pattern(56, 1)), 0xFF},
                    BadCommand{"ReadStartingOutside", CommandReport(5, 1, 126), 0xFF},
                    BadCommand{"UnknownCommand", CommandReport(11, 0, 0), 0xFF},
                    BadCommand{"MoreThan56Bytes", CommandReport(7, 57, 0), 0xFF},
                    BadCommand{"OtherReportId", WithReportId(3), 0xFF}),
    [](const auto& info) { return std::string(info.param.name); });

// Byte 10 of the settings selects the active profile. Byte 11 and bytes 16 to 47 keep the
// keyboard's own values whatever is written there.
TEST_F(KeyboardSimulatorTest, WriteSettingsSwitchesTheActiveProfileAndKeepsTheKeyboardsOwnBytes) {
  std::vector<uint8_t> settings = keyboard.Read(Area::kSettings, 0, 48);
  std::vector<uint8_t> written = Pattern(48, 0xA0);
  written[10] = 2;
  const Report answer = Send(CommandReport(4, 48, 0, written));

  EXPECT_EQ(answer[7], 0);
  EXPECT_EQ(keyboard.ActiveProfile(), 2);
  std::vector<uint8_t> expected = written;
  expected[11] = settings[11];
  std::copy(settings.begin() + 16, settings.end(), expected.begin() + 16);
  EXPECT_EQ(keyboard.Read(Area::kSettings, 0, 48), expected);

  // A profile number of 3 is refused with 0xFF, and the active profile stays 2.
  written[10] = 3;  // the keyboard has no fourth profile
  EXPECT_EQ(Send(CommandReport(4, 48, 0, written))[7], 0xFF);
  EXPECT_EQ(keyboard.ActiveProfile(), 2);
}

TEST(FactoryNewKeyboard, HasRealisticCapacityModesAndItsFactoryKeyMapEverywhere) {
  // The factory map fills each byte with i * 7, truncated to a byte, so any misplaced copy shows
  // up.
  KeyMap factory{};
  for (size_t i = 0; i < factory.size(); ++i) factory[i] = static_cast<uint8_t>(i * 7);
  KeyboardSimulator keyboard(factory);

  const auto settings = keyboard.Read(Area::kSettings, 0, 48);
  EXPECT_EQ(settings[10], 0);
  // Byte 11 is the macro capacity in units: 64 units give the 8192-byte macro area, as 2 units
  // give 256 below.
  EXPECT_EQ(settings[11], 64);
  EXPECT_EQ(keyboard.AreaSize(Area::kMacros), 8192u);
  std::vector<uint8_t> modes(settings.begin() + 16, settings.end());
  EXPECT_EQ(modes[0], 1);
  EXPECT_EQ(modes[27], 28);
  EXPECT_EQ(modes[28], 254);
  EXPECT_EQ(modes[29], 0);

  // What the program reads as the default key map is the keyboard's own.
  const Report answer = *keyboard.Receive(CommandReport(15, 8, 504)).answer;
  // Reading 8 bytes at 504 of the default key map returns the last 8 bytes of the 512-byte factory
  // map.
  EXPECT_EQ(AnswerData(answer, 8), std::vector<uint8_t>(factory.begin() + 504, factory.end()));
  // Each of the three profiles in the key tables starts as a copy of the factory map.
  for (int profile = 0; profile < 3; ++profile)
    EXPECT_EQ(keyboard.Read(Area::kKeyTables, profile * 512, 512),
              std::vector<uint8_t>(factory.begin(), factory.end()));
  EXPECT_EQ(keyboard.Read(Area::kLighting, 42, 3), (std::vector<uint8_t>{1, 5, 3}));
  EXPECT_EQ(keyboard.Read(Area::kUserSets, 256 + 21, 2), (std::vector<uint8_t>{0x35, 0x0E}));
}

// A write outside a session is marked for saving at once. Inside a session begun by 1, only the
// closing command 2 is marked. TakeUnsavedChanges reports writes of a session still open and then
// resets.
TEST_F(KeyboardSimulatorTest, WritesAreSettledAloneOrAtTheEndOfTheirSession) {
  EXPECT_TRUE(keyboard.Receive(CommandReport(6, 1, 0, {2})).saveNow);
  EXPECT_FALSE(keyboard.Receive(CommandReport(5, 1, 0)).saveNow) << "a read changes nothing";

  EXPECT_FALSE(keyboard.Receive(CommandReport(1, 0, 0)).saveNow);
  EXPECT_FALSE(keyboard.Receive(CommandReport(8, 1, 0, {1})).saveNow);
  EXPECT_FALSE(keyboard.Receive(CommandReport(8, 1, 1, {1})).saveNow);
  EXPECT_TRUE(keyboard.Receive(CommandReport(2, 0, 0)).saveNow);
  EXPECT_FALSE(keyboard.TakeUnsavedChanges());

  keyboard.Receive(CommandReport(1, 0, 0));
  keyboard.Receive(CommandReport(8, 1, 0, {3}));
  EXPECT_TRUE(keyboard.TakeUnsavedChanges()) << "a session left open";
  EXPECT_FALSE(keyboard.TakeUnsavedChanges());
}

TEST_F(KeyboardSimulatorTest, MacroCapacityFollowsSettingsByte11) {
  // 2 units give 256 bytes, so offset 255 is the last writable byte and 256 is refused.
  keyboard.SetMacroCapacityUnits(2);
  EXPECT_EQ(keyboard.AreaSize(Area::kMacros), 256u);
  EXPECT_EQ(Send(CommandReport(10, 1, 256, {9}))[7], 0xFF);
  EXPECT_EQ(Send(CommandReport(10, 1, 255, {9}))[7], 0);
}

}  // namespace
}  // namespace tavrel::sim
