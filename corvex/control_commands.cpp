/*
 * Runs one line of the simulated keyboard's control language against the simulated service. The
 * line is split on whitespace and the first word picks a verb. The remaining words are checked for
 * count and range before the service or its KeyboardSimulator is touched. Every reply is text:
 * "ok" with a newline and any printed output, or "error: " with a reason. ControlPipeName builds a
 * Windows named-pipe name chosen by an environment variable.
 */
#include "corvex/control_commands.h"

#include <chrono>
#include <cstdlib>
#include <iomanip>
#include <limits>
#include <sstream>
#include <vector>

#include "corvex/simulated_service.h"
#include "sim/keyboard_simulator.h"

namespace tavrel::sim {
namespace {

std::vector<std::string> Words(const std::string& line) {
  std::istringstream in(line);
  std::vector<std::string> words;
  for (std::string word; in >> word;) words.push_back(word);
  return words;
}

// A whole word as a number within [0, limit]; base 0 takes 0x.. as hex.
bool Number(const std::string& word, int base, long limit, long* value) {
  // strtol with base 0 reads 0x1F as 31 and 010 as 8. Trailing characters, as in "12x", fail, as
  // do negatives. An out-of-range word saturates at LONG_MAX, which fails every smaller limit.
  if (word.empty()) return false;
  char* end = nullptr;
  *value = std::strtol(word.c_str(), &end, base);
  return *end == '\0' && *value >= 0 && *value <= limit;
}

constexpr long kMaxCount = 1000000;

std::string Ok(const std::string& printed = "") { return "ok\n" + printed; }
std::string Error(const std::string& why) { return "error: " + why + "\n"; }

// Count words are optional and default to one.
bool CountAt(const std::vector<std::string>& words, size_t index, long* count) {
  *count = 1;
  // A count word that is present must be a decimal number from 0 to 1000000.
  return words.size() <= index || Number(words[index], 10, kMaxCount, count);
}

std::string RunFault(SimulatedService& service, const std::vector<std::string>& words) {
  KeyboardSimulator& keyboard = service.Keyboard();
  const std::string kind = words.size() > 1 ? words[1] : "";
  long count = 0;
  if (kind == "drop" && CountAt(words, 2, &count)) {
    keyboard.DropAnswers(static_cast<int>(count));
  } else if (kind == "wrong-command" && CountAt(words, 2, &count)) {
    keyboard.AnswerWithWrongCommand(static_cast<int>(count));
  } else if (kind == "status" && words.size() > 2 &&
             (words[2] == "FE" || words[2] == "FF" || words[2] == "fe" || words[2] == "ff") &&
             CountAt(words, 3, &count)) {
    // Only FE or FF, in either case, gets here, so the base-16 parse needs no further check; an
    // optional count follows.
    keyboard.AnswerWithStatus(static_cast<uint8_t>(std::strtol(words[2].c_str(), nullptr, 16)),
                              static_cast<int>(count));
  } else if (kind == "ignore-write" && CountAt(words, 2, &count)) {
    keyboard.IgnoreWrites(static_cast<int>(count));
  } else if (kind == "refuse" && (words.size() == 2 || words[2] == "off")) {
    // A bare refuse turns refusal on, and refuse off turns it off.
    keyboard.RefuseReports(words.size() == 2);
  } else if (kind == "unplug-after" && words.size() == 3 && Number(words[2], 10, kMaxCount, &count)) {
    // Unlike the other faults, unplug-after needs its count.
    keyboard.UnplugAfterReports(static_cast<int>(count));
  } else if (kind == "clear" && words.size() == 2) {
    keyboard.ClearFaults();
  } else {
    return Error(
        "unknown fault; use drop N, wrong-command [N], status FE|FF [N], "
        "ignore-write [N], refuse [off], unplug-after N or clear");
  }
  return Ok();
}

// The memory areas a person may read or change by hand.
bool AreaNamed(const std::string& name, Area* area) {
  // Maps names to simulator areas; settings is not among them, so it cannot be read or written
  // here.
  if (name == "lighting") {
    *area = Area::kLighting;
  } else if (name == "usersets") {
    *area = Area::kUserSets;
  } else if (name == "macros") {
    *area = Area::kMacros;
  } else if (name == "keymaps") {
    *area = Area::kKeyTables;  // the three profiles' key tables, 512 bytes each
  } else if (name == "default-keymap") {
    *area = Area::kDefaultKeyMap;  // written by hand: a keyboard of another layout
  } else {
    return false;
  }
  return true;
}

std::string RunMemory(SimulatedService& service, const std::vector<std::string>& words) {
  KeyboardSimulator& keyboard = service.Keyboard();
  Area area{};
  long offset = 0;
  long length = 0;
  // OFFSET takes any form strtol reads with base 0. A malformed line gets the usage text rather
  // than a specific reason.
  if (words.size() < 3 || !AreaNamed(words[1], &area) || !Number(words[2], 0, kMaxCount, &offset)) {
    return Error(
        "use read AREA OFFSET LENGTH or write AREA OFFSET HEX..., where AREA is lighting, usersets, "
        "macros, keymaps or default-keymap");
  }
  if (words[0] == "read") {
    // A read needs exactly four words and must end inside the area. Example: read lighting 0 4
    // prints four upper-case hex pairs, and a length of zero prints an empty line.
    if (words.size() != 4 || !Number(words[3], 0, kMaxCount, &length) ||
        size_t(offset + length) > keyboard.AreaSize(area)) {
      return Error("read: the bytes must lie inside the area");
    }
    std::ostringstream out;
    out << std::hex << std::uppercase << std::setfill('0');
    for (uint8_t byte : keyboard.Read(area, offset, length)) out << std::setw(2) << int(byte) << ' ';
    std::string printed = out.str();
    // Drops the space after the last byte.
    if (!printed.empty()) printed.pop_back();
    return Ok(printed + "\n");
  }
  std::vector<uint8_t> bytes;
  for (size_t i = 3; i < words.size(); ++i) {
    long byte = 0;
    // Each byte word is base 16, from 00 to FF; strtol also accepts a 0x prefix.
    if (!Number(words[i], 16, 0xFF, &byte)) return Error("write: bytes are hexadecimal, 00 to FF");
    bytes.push_back(static_cast<uint8_t>(byte));
  }
  // Example: write lighting 0x10 01 FF writes two bytes at offset 16, provided the area is at
  // least 18 bytes long.
  if (bytes.empty() || offset + bytes.size() > keyboard.AreaSize(area)) {
    return Error("write: the bytes must lie inside the area");
  }
  // The write goes through the service, and a false result from it becomes an error reply.
  if (!service.ChangeByHand(area, offset, bytes)) return Error("write: the keyboard could not keep the bytes");
  return Ok();
}

std::string Status(SimulatedService& service) {
  KeyboardSimulator& keyboard = service.Keyboard();
  std::ostringstream out;
  // Four lines: the presence count, the active profile, the macro area size and the number of bank
  // reports received.
  out << "present " << service.PresenceCount() << "\n"
      << "active profile " << keyboard.ActiveProfile() << "\n"
      << "macro capacity " << keyboard.AreaSize(Area::kMacros) << "\n"
      << "bank reports " << keyboard.BankReportsReceived() << "\n";
  return out.str();
}

}  // namespace

std::string RunControlCommand(SimulatedService& service, const std::string& line) {
  const std::vector<std::string> words = Words(line);
  if (words.empty()) return Error("empty command");
  const std::string& verb = words[0];
  long value = 0;
  // Most verbs demand an exact word count, so extra words fall through to the unknown-command
  // error.
  if (verb == "plug" && words.size() == 1) {
    service.Plug();
  } else if (verb == "unplug" && words.size() == 1) {
    service.Unplug();
  } else if (verb == "bank" && words.size() == 1) {
    service.PressBankKey();
  } else if (verb == "event" && words.size() == 2 && Number(words[1], 0, 0xFFFF, &value)) {
    service.SendEventCode(static_cast<uint16_t>(value));
  } else if (verb == "fault") {
    return RunFault(service, words);
  } else if (verb == "capacity" && words.size() == 2 && Number(words[1], 10, 255, &value) && value > 0) {
    service.Keyboard().SetMacroCapacityUnits(static_cast<uint8_t>(value));  // read again at the next plug
  } else if (verb == "latency" && words.size() == 2 && Number(words[1], 10, 10000, &value)) {
    service.Keyboard().SetLatency(std::chrono::milliseconds(value));
  } else if (verb == "log" && words.size() == 1) {
    std::string printed;
    for (const std::string& logged : service.Keyboard().WireLogLines()) printed += logged + "\n";
    return Ok(printed);
  } else if (verb == "log" && words.size() == 3 && words[1] == "since" &&
             Number(words[2], 10, std::numeric_limits<long>::max(), &value)) {
    uint64_t next = 0;
    // Returns the lines from the given position on. The first reply line, "next M", gives the
    // position to ask from next time.
    const std::vector<std::string> lines = service.Keyboard().WireLogLinesFrom(static_cast<uint64_t>(value), &next);
    std::string printed = "next " + std::to_string(next) + "\n";
    for (const std::string& logged : lines) printed += logged + "\n";
    return Ok(printed);
  } else if (verb == "log" && words.size() == 2 && words[1] == "clear") {
    service.Keyboard().ClearWireLog();
  } else if (verb == "read" || verb == "write") {
    return RunMemory(service, words);
  } else if (verb == "status" && words.size() == 1) {
    return Ok(Status(service));
  } else {
    return Error("unknown command '" + line + "'");
  }
  return Ok();
}

std::string ControlPipeName() {
  const char* name = std::getenv("TAVREL_KEYBOARD_NAME");
  // An unset or empty variable selects "default". Set to lab, it gives
  // \\.\pipe\tavrel-keyboard-lab.
  return std::string("\\\\.\\pipe\\tavrel-keyboard-") + (name != nullptr && *name != '\0' ? name : "default");
}

}  // namespace tavrel::sim
