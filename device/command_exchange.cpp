/*
 * Sends one command report on the vendor collection and waits for the matching answer through the
 * shared answer channel, trying up to three times. An exchange that finds an answer still awaited
 * waits out the takeover delay and drops that claim before publishing its own.
 */
#include "device/command_exchange.h"

#include <algorithm>
#include <cstring>

#include "device/collections.h"
#include "device/command_report.h"
#include "device/keyboard_commands.h"
#include "device/request_id.h"

namespace tavrel::device {

int CommandExchange::DeviceCount() {
  const uint32_t id = RequestId().Add(kVendorCollection).AddU32(0).AddU32(0).Value();
  return api_.RequestGetDeviceCount(&kVendorCollection, nullptr, 0, id, nullptr);
}

int CommandExchange::Exchange(const uint8_t* request, size_t requestLength, uint8_t* answer, size_t capacity,
                              size_t* answerLength) {
  *answerLength = 0;
  // With the channel closed or no keyboard counted, any leftover claim is dropped and kNoKeyboard
  // is returned without writing anything.
  if (channel_.Closed() || DeviceCount() <= 0) {
    channel_.Clear();
    return kNoKeyboard;
  }
  Report report{};
  std::memcpy(report.data(), request, std::min(requestLength, report.size()));
  const uint32_t id = RequestId().Add(kVendorCollection).AddU32(0).AddU32(0).Add(report.data(), report.size()).Value();

  int result = kNoAnswer;
  for (int tries = 0;;) {
    if (channel_.Awaited()) {
      clock_.SleepMs(kTakeoverWaitMs);
      channel_.Clear();
    }
    channel_.Publish(capacity);
    if (api_.RequestWriteOne(&kVendorCollection, nullptr, 0, report.data(), kReportBytes, id, nullptr) <= 0) {
      result = kRefused;
      break;
    }
    const WaitResult waited = clock_.Wait(channel_.Event(), kAnswerTimeoutMs);
    if (waited == WaitResult::kFailed || channel_.Closed()) {
      result = kNoKeyboard;
      break;
    }
    if (waited == WaitResult::kSignalled) {
      const size_t length = channel_.Take(answer, capacity);
      // An answer counts only when its command byte equals the request's: a settings read (command
      // 3) that gets an answer carrying command 5 treats it as no answer and tries again.
      const bool matches = length > kFieldCommand && answer[kFieldCommand] == report[kFieldCommand];
      const bool errorStatus =
          length > kFieldStatus && (answer[kFieldStatus] == kAnswerStatusFF || answer[kFieldStatus] == kAnswerStatusFE);
      // An error status on the last try is handed to the caller, who judges it.
      if (matches && (!errorStatus || tries + 1 == kExchangeTries)) {
        *answerLength = length;
        result = kDone;
        break;
      }
    }
    // After the third unmatched or timed-out try the result is kNoAnswer; between tries the claim
    // is dropped and a 10 ms pause follows.
    if (++tries == kExchangeTries) {
      result = kNoAnswer;
      break;
    }
    channel_.Clear();
    clock_.SleepMs(kRetryPauseMs);
  }
  channel_.Clear();
  return result;
}

}  // namespace tavrel::device
