/*
 * Exercises KeyboardSimulator's fault injection and its wire log. Each fault is armed with a count
 * and applies to that many following reports before normal answers resume; ClearFaults disarms
 * every armed fault. The sleep seam lets a test record latency waits instead of sleeping. WireLog
 * keeps one hex line per report and direction, up to kMaxLines, and numbers its lines so LinesFrom
 * returns only those not yet seen.
 */
#include <gtest/gtest.h>

#include "sim/keyboard_simulator.h"
#include "sim_test_reports.h"

namespace tavrel::sim {
namespace {

class KeyboardFaultsTest : public testing::Test {
 protected:
  // Command 8 with length 1 at offset 0 writes one byte at the start of the key tables; KeyByte
  // reads it back from memory directly.
  KeyboardSimulator::Outcome WriteKeyByte(uint8_t value) { return keyboard.Receive(CommandReport(8, 1, 0, {value})); }
  uint8_t KeyByte() { return keyboard.Read(Area::kKeyTables, 0, 1)[0]; }
  KeyboardSimulator keyboard;
};

TEST_F(KeyboardFaultsTest, DroppedAnswersStillCarryOutTheCommand) {
  // Both writes lose their answers but are still carried out, so the byte ends as 0x12.
  keyboard.DropAnswers(2);
  EXPECT_FALSE(WriteKeyByte(0x11).answer);
  EXPECT_FALSE(WriteKeyByte(0x12).answer);
  EXPECT_EQ(KeyByte(), 0x12);
  EXPECT_TRUE(WriteKeyByte(0x13).answer);
}

TEST_F(KeyboardFaultsTest, WrongCommandByteIsSentWithAValidChecksum) {
  keyboard.AnswerWithWrongCommand(1);
  // The command echo sits in byte 3 and the checksum in bytes 1 and 2. The checksum still matches,
  // so only a check of the command byte catches the fault; the next answer is correct again.
  const Report answer = *WriteKeyByte(0x21).answer;
  EXPECT_NE(answer[3], 8);
  EXPECT_EQ(ReadU16(&answer[1]), ReportChecksum(answer));
  EXPECT_EQ((*WriteKeyByte(0x22).answer)[3], 8);
}

TEST_F(KeyboardFaultsTest, ErrorStatusRefusesTheCommandForTheGivenCount) {
  const uint8_t before = KeyByte();
  // The status byte 7 carries 0xFE for exactly three reports. The fourth answer has status 0 and
  // writes the byte.
  keyboard.AnswerWithStatus(0xFE, 3);
  for (int i = 0; i < 3; ++i) {
    const auto outcome = WriteKeyByte(0x31);
    EXPECT_EQ((*outcome.answer)[7], 0xFE);
    EXPECT_FALSE(outcome.memoryChanged);
  }
  EXPECT_EQ(KeyByte(), before);
  EXPECT_EQ((*WriteKeyByte(0x31).answer)[7], 0);
  EXPECT_EQ(KeyByte(), 0x31);
}

TEST_F(KeyboardFaultsTest, IgnoredWritesAreAnsweredAsDoneButChangeNothing) {
  const uint8_t before = KeyByte();
  keyboard.IgnoreWrites(1);
  // Command 7 is a read, so it does not use up the armed ignored write.
  keyboard.Receive(CommandReport(7, 1, 0));  // a read does not use the fault up
  const auto ignored = WriteKeyByte(0x41);
  EXPECT_EQ((*ignored.answer)[7], 0);
  EXPECT_FALSE(ignored.memoryChanged);
  EXPECT_EQ(KeyByte(), before);
  WriteKeyByte(0x42);
  EXPECT_EQ(KeyByte(), 0x42);
}

TEST_F(KeyboardFaultsTest, LeavesAfterTheNthReportWhichIsStillAnswered) {
  // The second report is still answered and marked as leaving; the fault does not fire again for
  // the third.
  keyboard.UnplugAfterReports(2);
  EXPECT_FALSE(WriteKeyByte(1).leaves);
  const auto second = WriteKeyByte(2);
  EXPECT_TRUE(second.leaves);
  EXPECT_TRUE(second.answer);
  EXPECT_FALSE(WriteKeyByte(3).leaves) << "the fault fires once";
}

TEST_F(KeyboardFaultsTest, RefusalAndClear) {
  // ClearFaults also cancels the five pending drops, so the next write is answered.
  keyboard.RefuseReports(true);
  keyboard.DropAnswers(5);
  EXPECT_TRUE(keyboard.RefusesReports());
  keyboard.ClearFaults();
  EXPECT_FALSE(keyboard.RefusesReports());
  EXPECT_TRUE(WriteKeyByte(1).answer);
}

// The sleep is replaced by a recorder. The first write, sent before any latency is set, records
// nothing; the next two record 1 ms each.
TEST_F(KeyboardFaultsTest, LatencyIsWaitedThroughTheSleepSeamForEveryReport) {
  std::vector<std::chrono::milliseconds> slept;
  keyboard.SetSleep([&](std::chrono::milliseconds time) { slept.push_back(time); });
  WriteKeyByte(1);
  keyboard.SetLatency(std::chrono::milliseconds(1));
  WriteKeyByte(2);
  WriteKeyByte(3);
  EXPECT_EQ(slept, (std::vector<std::chrono::milliseconds>(2, std::chrono::milliseconds(1))));
}

TEST(WireLog, RecordsEveryReportInBothDirectionsAsHex) {
  KeyboardSimulator keyboard;
  keyboard.Receive(CommandReport(1, 0, 0));
  keyboard.DropAnswers(1);
  keyboard.Receive(CommandReport(2, 0, 0));
  keyboard.ConsumerReport(767);
  const uint8_t bank[] = {0x05, 0x03};
  keyboard.ReceiveBankReport(bank, 2);

  std::string tail;
  // Each vendor line shows the 7 header bytes plus 57 zero data bytes, 64 bytes in all.
  for (int i = 0; i < 57; ++i) tail += " 00";
  const auto lines = keyboard.WireLogLines();
  // Six lines: a sent report and its answer, a sent report and its dropped answer, one consumer
  // line and one bank line.
  ASSERT_EQ(lines.size(), 6u);
  EXPECT_EQ(lines[0], "-> vendor 04 01 00 01 00 00 00" + tail);
  EXPECT_EQ(lines[1], "<- vendor 04 01 00 01 00 00 00" + tail);
  EXPECT_EQ(lines[2], "-> vendor 04 02 00 02 00 00 00" + tail);
  EXPECT_EQ(lines[3], "<- vendor (dropped)");
  // 767 is 0x02FF, logged low byte first as "FF 02".
  EXPECT_EQ(lines[4], "<- consumer FF 02");
  EXPECT_EQ(lines[5], "-> bank 05 03");
  EXPECT_EQ(keyboard.LastBankReport(), (std::vector<uint8_t>{0x05, 0x03}));

  keyboard.ClearWireLog();
  EXPECT_TRUE(keyboard.WireLogLines().empty());
}

// After kMaxLines + 6 lines, only the newest kMaxLines remain, and the last one added is last.
TEST(WireLog, KeepsOnlyTheNewestLines) {
  WireLog log;
  const uint8_t byte = 0;
  for (size_t i = 0; i < WireLog::kMaxLines + 5; ++i) log.Add(Direction::kToKeyboard, "bank", &byte, 1);
  log.AddDropped("vendor");
  EXPECT_EQ(log.Lines().size(), WireLog::kMaxLines);
  EXPECT_EQ(log.Lines().back(), "<- vendor (dropped)");
}

// Lines get running numbers from 0, and the count goes on across Clear. LinesFrom(n) returns the
// kept lines numbered n or above and sets next to one past the last. Here: 2 lines, a clear, 1
// line and kMaxLines + 5 lines give next = kMaxLines + 8.
TEST(WireLog, LinesFromANumberAreOnlyTheNewOnesAcrossClearsAndDrops) {
  WireLog log;
  const uint8_t byte = 0;
  uint64_t next = 99;
  EXPECT_TRUE(log.LinesFrom(0, &next).empty());
  EXPECT_EQ(next, 0u);
  log.Add(Direction::kToKeyboard, "bank", &byte, 1);
  log.AddDropped("vendor");
  EXPECT_EQ(log.LinesFrom(1, &next), std::vector<std::string>{"<- vendor (dropped)"});
  EXPECT_EQ(next, 2u);
  EXPECT_TRUE(log.LinesFrom(2, &next).empty());
  log.Clear();
  log.AddDropped("consumer");
  EXPECT_EQ(log.LinesFrom(2, &next), std::vector<std::string>{"<- consumer (dropped)"}) << "a clear keeps counting";
  EXPECT_EQ(log.LinesFrom(0, &next).size(), 1u) << "cleared lines are gone";
  EXPECT_EQ(next, 3u);
  for (size_t i = 0; i < WireLog::kMaxLines + 5; ++i) log.Add(Direction::kToKeyboard, "bank", &byte, 1);
  EXPECT_EQ(log.LinesFrom(0, &next).size(), WireLog::kMaxLines) << "only the kept lines";
  EXPECT_EQ(log.LinesFrom(next - 2, &next).size(), 2u);
  EXPECT_EQ(next, WireLog::kMaxLines + 8);
}

}  // namespace
}  // namespace tavrel::sim
