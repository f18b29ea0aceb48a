// One command and its answer over the vendor collection, with three tries.
#pragma once
#include <cstddef>
#include <cstdint>

#include "device/answer_channel.h"
#include "device/clock.h"
#include "device/service_abi.h"

namespace tavrel::device {

constexpr int kAnswerTimeoutMs = 1000;
constexpr int kTakeoverWaitMs = 1001;  // when another exchange seems to be in flight
constexpr int kRetryPauseMs = 10;
constexpr int kExchangeTries = 3;

class CommandExchange {
 public:
  CommandExchange(const service::ServiceApi& api, AnswerChannel& channel, Clock& clock)
      : api_(api), channel_(channel), clock_(clock) {}

  // Number of keyboards on the vendor collection; 0 = absent.
  int DeviceCount();

  // Sends up to 64 request bytes (zero-filled to 64) and waits for the answer whose
  // command byte matches. Returns 1 (answer in `answer`, status not judged), 0 (no
  // keyboard or the wait failed), -1 (refused) or -2 (no matching answer).
  int Exchange(const uint8_t* request, size_t requestLength, uint8_t* answer, size_t capacity, size_t* answerLength);

  Clock& TheClock() { return clock_; }

 private:
  const service::ServiceApi& api_;  // outlives the exchange
  AnswerChannel& channel_;
  Clock& clock_;
};

}  // namespace tavrel::device
