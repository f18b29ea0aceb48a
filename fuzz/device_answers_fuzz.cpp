// The command exchange against a keyboard that answers anything: any 64 bytes,
// short answers, answers to another command, several answers or none, and
// reports the service refuses. The input decides the fate of each report sent
// and which commands run.
#include <algorithm>
#include <atomic>
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <vector>

#include "device/answer_channel.h"
#include "device/command_exchange.h"
#include "device/protocol_commands.h"
#include "model/keyboard_mirror.h"
#include "model/profile_record.h"

namespace {

using namespace tavrel;
using namespace tavrel::device;

struct Input {
  const uint8_t* data;
  size_t left;
  uint8_t Next() {
    if (left == 0) return 0;
    --left;
    return *data++;
  }
};

Input g_input{nullptr, 0};
AnswerChannel* g_channel = nullptr;
int g_sent = 0;

// An answer delivered from inside the write has arrived when the wait begins.
class InstantClock final : public Clock {
 public:
  void SleepMs(int) override {}
  WaitResult Wait(AutoResetEvent& event, int) override {
    return event.WaitFor(0) ? WaitResult::kSignalled : WaitResult::kTimedOut;
  }
};

int DeviceCount(const service::Selector*, void*, uint32_t, uint32_t, void*) { return 1; }

// Fate byte: 0xFF refused; else bits 0-1 the number of answers, bit 2 an echo
// of the command (with a status byte from the input) instead of input bytes,
// bit 3 a length from the input instead of 64.
int WriteOne(const service::Selector*, void*, uint32_t, const uint8_t* report, uint32_t, uint32_t, void*) {
  ++g_sent;
  const uint8_t fate = g_input.Next();
  if (fate == 0xFF) return 0;
  for (int answers = fate & 3; answers > 0; --answers) {
    uint8_t answer[kReportBytes];
    if (fate & 4) {
      std::memcpy(answer, report, kReportBytes);
      answer[kFieldStatus] = g_input.Next();
    } else {
      for (uint8_t& byte : answer) byte = g_input.Next();
    }
    const uint32_t length = (fate & 8) ? g_input.Next() % (kReportBytes + 1) : kReportBytes;
    g_channel->Deliver(answer, length);
  }
  return 1;
}

bool KnownResult(int result) {
  for (int known : {kDone, kNoKeyboard, kRefused, kNoAnswer, kStatusFF, kStatusFE, kBadPage}) {
    if (result == known) return true;
  }
  return false;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  g_input = {data, size};
  g_sent = 0;
  service::ServiceApi api;
  api.RequestGetDeviceCount = &DeviceCount;
  api.RequestWriteOne = &WriteOne;
  AnswerChannel channel;
  g_channel = &channel;
  InstantClock clock;
  CommandExchange exchange(api, channel, clock);
  std::atomic<int> panelProfile{0};
  ProtocolCommands commands(exchange, panelProfile);

  std::vector<uint8_t> buffer(kKeyMapBytes);
  while (g_input.left > 0) {
    // An answer nobody waits for is dropped.
    const uint8_t stray[kReportBytes] = {};
    channel.Deliver(stray, sizeof stray);
    const int sentBefore = g_sent;
    const uint8_t choice = g_input.Next();
    const int count = g_input.Next() % 200;
    buffer.assign(std::max<size_t>(kKeyMapBytes, count), 0xA5);
    int result = kDone, reports = 1;
    // Lighting and user sets move at most one report's data at a time.
    const int length = count % static_cast<int>(kReportDataBytes + 1), page = choice / 13 % 4;
    switch (choice % 13) {
      case 0: result = commands.ReadSettings(buffer.data()); break;
      case 1: result = commands.Begin(); break;
      case 2: result = commands.ReadKeyMap(buffer.data(), page), reports = 10; break;
      case 3: result = commands.WriteKeyMap(buffer.data(), page), reports = 10; break;
      case 4: result = commands.ReadMacroArea(buffer.data(), count), reports = (count + 55) / 56; break;
      case 5: result = commands.WriteMacroArea(buffer.data(), count), reports = (count + 55) / 56; break;
      case 6: result = commands.End(); break;
      case 7: result = commands.WriteSettings(buffer.data()); break;
      case 8: result = commands.ReadLighting(buffer.data(), length, count); break;
      case 9: result = commands.WriteLighting(buffer.data(), length, count); break;
      case 10: result = commands.ReadUserSets(buffer.data(), length, count, page); break;
      case 11:
        panelProfile = page % kProfileCount;
        result = commands.WriteUserSets(buffer.data(), length, count);
        break;
      case 12: result = commands.ReadDefaultKeyMap(buffer.data()), reports = 10; break;
    }
    // Every result is one the callers know, and no report is sent more than three times.
    if (!KnownResult(result) || g_sent - sentBefore > 3 * reports) std::abort();
  }
  g_channel = nullptr;
  return 0;
}
