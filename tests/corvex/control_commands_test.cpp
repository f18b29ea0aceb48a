/*
 * Checks RunControlCommand, which reads one text line and acts on a SimulatedService and its
 * keyboard. Each reply is "ok\n" followed by any printed lines, or text that starts with "error:
 * ". The fixture gives every test a fresh service, so injected faults, the wire log and memory
 * changes never carry over. Exchange sends one WriteKeyMap report straight to the keyboard, which
 * shows what a fault does to the next answer. The tests cover presence, event codes, faults,
 * latency, the log, status, memory access with its bounds, rejected lines that change nothing, and
 * the pipe name taken from the environment.
 */
#include "corvex/control_commands.h"

#include <gtest/gtest.h>

#include "corvex/simulated_service.h"
#include "sim/keyboard_simulator.h"
#include "sim/sim_test_reports.h"
#include "sim/test_environment.h"

namespace tavrel::sim {
namespace {

// The selector that RequestGetDeviceCount matches against, which shows whether plug and unplug
// took effect.
const service::Selector kVendor{0x0F, 0x0C45, 0x7505, 0xFF1C, 0x0092, 0};

class ControlCommandsTest : public testing::Test {
 protected:
  // Returns the whole reply text, so tests compare it with "ok\n" plus whatever the command
  // printed.
  std::string Run(const std::string& line) { return RunControlCommand(service, line); }
  // Sends WriteKeyMap of one byte and returns the answer the keyboard gave.
  std::optional<Report> Exchange() { return service.Keyboard().Receive(CommandReport(8, 1, 0, {1})).answer; }
  SimulatedService service;
};

// Presence commands change the device count, and key commands appear in the keyboard's wire log in
// the order they were sent.
TEST_F(ControlCommandsTest, PresenceAndKeys) {
  EXPECT_EQ(Run("unplug"), "ok\n");
  EXPECT_EQ(service.RequestGetDeviceCount(&kVendor), 0);
  EXPECT_EQ(Run("plug"), "ok\n");
  EXPECT_EQ(service.RequestGetDeviceCount(&kVendor), 1);
  // The bank key logs the same two bytes as code 767 logs in a later test, FF 02, which is 0x02FF
  // with the low byte first.
  EXPECT_EQ(Run("bank"), "ok\n");
  // Codes are accepted in hex with 0x or in decimal: 0x1811 is logged as 11 18, and 1025 = 0x0401
  // is logged as 01 04.
  EXPECT_EQ(Run("event 0x1811"), "ok\n");
  EXPECT_EQ(Run("event 1025"), "ok\n");
  const auto log = service.Keyboard().WireLogLines();
  EXPECT_EQ(log, (std::vector<std::string>{"<- consumer FF 02", "<- consumer 11 18", "<- consumer 01 04"}));
}

TEST_F(ControlCommandsTest, FaultsReachTheKeyboard) {
  // The count 2 limits the fault to the next two answers: both carry FE in byte 7, and the third
  // is back to 0.
  EXPECT_EQ(Run("fault status FE 2"), "ok\n");
  EXPECT_EQ((*Exchange())[7], 0xFE);
  EXPECT_EQ((*Exchange())[7], 0xFE);
  EXPECT_EQ((*Exchange())[7], 0);
  // Hex digits are accepted in either case.
  EXPECT_EQ(Run("fault status ff"), "ok\n");
  EXPECT_EQ((*Exchange())[7], 0xFF);

  // A dropped report gets no answer at all, so Exchange returns an empty optional.
  EXPECT_EQ(Run("fault drop 1"), "ok\n");
  EXPECT_FALSE(Exchange());
  EXPECT_EQ(Run("fault wrong-command"), "ok\n");
  // Byte 3 of an answer normally echoes the command sent, here 8.
  EXPECT_NE((*Exchange())[3], 8);

  EXPECT_EQ(Run("fault ignore-write 1"), "ok\n");
  // The key table byte is read before and after the write, so the test shows that the ignored
  // write left memory unchanged.
  const std::vector<uint8_t> before = service.Keyboard().Read(Area::kKeyTables, 0, 1);
  service.Keyboard().Receive(CommandReport(8, 1, 0, {0x77}));
  EXPECT_EQ(service.Keyboard().Read(Area::kKeyTables, 0, 1), before);

  EXPECT_EQ(Run("fault unplug-after 1"), "ok\n");
  // With unplug-after 1, the very next report received is the one that marks the keyboard as
  // leaving.
  EXPECT_TRUE(service.Keyboard().Receive(CommandReport(1, 0, 0)).leaves);

  EXPECT_EQ(Run("fault refuse"), "ok\n");
  EXPECT_TRUE(service.Keyboard().RefusesReports());
  EXPECT_EQ(Run("fault refuse off"), "ok\n");
  EXPECT_FALSE(service.Keyboard().RefusesReports());
  // Leaves three drops pending, so the Exchange after "fault clear" proves that clear removed
  // them.
  Run("fault drop 3");
  EXPECT_EQ(Run("fault clear"), "ok\n");
  EXPECT_TRUE(Exchange());
}

TEST_F(ControlCommandsTest, LatencyIsAppliedPerReport) {
  std::vector<std::chrono::milliseconds> slept;
  // The sleep hook records each delay instead of waiting, so the test runs at full speed and can
  // count the sleeps: one report gives one sleep of 4 ms.
  service.Keyboard().SetSleep([&](std::chrono::milliseconds time) { slept.push_back(time); });
  EXPECT_EQ(Run("latency 4"), "ok\n");
  Exchange();
  EXPECT_EQ(slept, std::vector<std::chrono::milliseconds>{std::chrono::milliseconds(4)});
}

TEST_F(ControlCommandsTest, LogAndStatusPrintAfterTheOkLine) {
  service.Keyboard().ConsumerReport(767);
  EXPECT_EQ(Run("log"), "ok\n<- consumer FF 02\n");
  EXPECT_EQ(Run("log clear"), "ok\n");
  EXPECT_EQ(Run("log"), "ok\n");
  // A fresh keyboard reports presence 1, profile 0, 8192 bytes of macro memory and no bank
  // reports.
  EXPECT_EQ(Run("status"), "ok\npresent 1\nactive profile 0\nmacro capacity 8192\nbank reports 0\n");
}

// "next" is the index to pass on the following call. After one entry, "since 0" prints it with
// next 1, and "since 1" prints nothing. After a clear and one new entry, "since 1" gives next 2,
// so the numbering keeps counting past a clear.
TEST_F(ControlCommandsTest, LogSincePrintsOnlyWhatIsNewAndWhereToGoOn) {
  service.Keyboard().ConsumerReport(767);
  EXPECT_EQ(Run("log since 0"), "ok\nnext 1\n<- consumer FF 02\n");
  EXPECT_EQ(Run("log since 1"), "ok\nnext 1\n");
  Run("log clear");
  service.Keyboard().ConsumerReport(767);
  EXPECT_EQ(Run("log since 1"), "ok\nnext 2\n<- consumer FF 02\n");
}

TEST_F(ControlCommandsTest, LightingMemoryIsReadAndChangedByHand) {
  // The bytes are written from offset 84 on, so "read lighting 83 4" starts with the untouched 00
  // at 83.
  EXPECT_EQ(Run("write lighting 84 1C ff 0"), "ok\n");
  EXPECT_EQ(service.Keyboard().Read(Area::kLighting, 84, 3), (std::vector<uint8_t>{0x1C, 0xFF, 0x00}));
  EXPECT_EQ(Run("read lighting 83 4"), "ok\n00 1C FF 00\n");
  // Offset 767 is the last usersets byte and 8191 the last macros byte: 768 and 8192 are rejected
  // below.
  EXPECT_EQ(Run("write usersets 767 5A"), "ok\n");
  EXPECT_EQ(Run("read usersets 766 2"), "ok\n00 5A\n");
  EXPECT_EQ(Run("write macros 8191 AA"), "ok\n");
  EXPECT_EQ(Run("read macros 8190 2"), "ok\n00 AA\n");
  // Key tables: G1 of bank A at position 108 of every profile's table.
  EXPECT_EQ(Run("read keymaps " + std::to_string(512 + 3 * 108) + " 3"), "ok\n06 A2 01\n");
  // Zeroes the same G1 entry in the default table, which is offset 324 = 3 * 108 there.
  EXPECT_EQ(Run("write default-keymap 324 00 00 00"), "ok\n");  // a keyboard without G1
  EXPECT_EQ(Run("read default-keymap 324 3"), "ok\n00 00 00\n");
  // After this, status reports 256 bytes of macro memory instead of 8192.
  EXPECT_EQ(Run("capacity 2"), "ok\n");
  EXPECT_NE(Run("status").find("macro capacity 256\n"), std::string::npos) << "a smaller macro memory";
  // Each line either runs past the end of its area or is malformed: "write lighting 0 100" has a
  // value too large for a byte, "write lighting 0" has no bytes, and "read lighting 0" has no
  // count.
  for (const char* line :
       {"read lighting 120 7", "write usersets 768 01", "write lighting 0 100", "write lighting 0",
        "read macros 8192 1", "read lighting 0", "read keymaps 1536 1", "read default-keymap 512 1"}) {
    // rfind with position 0 only matches at the start, so this checks that the reply begins with
    // "error: ".
    EXPECT_EQ(Run(line).rfind("error: ", 0), 0u) << line;
  }
}

TEST_F(ControlCommandsTest, MistakesAreErrorsAndChangeNothing) {
  // The lines cover unknown words, extra or missing arguments, out-of-range or malformed numbers,
  // fault statuses that are not accepted, and capacities 0 and 256, which are both rejected.
  for (const char* line : {"", "jump", "plug now", "event", "event 70000", "event 12x", "fault", "fault drop -1",
                           "fault status FD", "fault unplug-after", "latency fast", "fault refuse on", "capacity 0",
                           "capacity 256", "log since", "log since -1", "log since 2x"}) {
    EXPECT_EQ(Run(line).rfind("error: ", 0), 0u) << line;
  }
  // Rejected lines left everything in place: "fault refuse on" did not turn refusal on, no drop is
  // pending, and "plug now" did not change presence.
  EXPECT_FALSE(service.Keyboard().RefusesReports());
  EXPECT_TRUE(Exchange());
  EXPECT_EQ(service.PresenceCount(), 1);
}

TEST(ControlPipeName, ComesFromTheEnvironment) {
  // An empty name falls back to "default". The variable is emptied again at the end so later tests
  // see the default.
  SetEnvironment("TAVREL_KEYBOARD_NAME", "");
  EXPECT_EQ(ControlPipeName(), "\\\\.\\pipe\\tavrel-keyboard-default");
  SetEnvironment("TAVREL_KEYBOARD_NAME", "t42");
  EXPECT_EQ(ControlPipeName(), "\\\\.\\pipe\\tavrel-keyboard-t42");
  SetEnvironment("TAVREL_KEYBOARD_NAME", "");
}

}  // namespace
}  // namespace tavrel::sim
