// Where the keyboard's answer to a command goes: the waiting exchange publishes
// it, the event callback fills it from the device service's thread.
#pragma once
#include <atomic>
#include <cstddef>
#include <cstdint>
#include <mutex>

#include "device/clock.h"
#include "device/command_report.h"

namespace tavrel::device {

class AnswerChannel {
 public:
  // Waiting side.
  bool Awaited() const { return awaited_.load(); }
  // Empties the buffer, resets the answer event and marks an answer as awaited.
  void Publish(size_t capacity);
  // Drops the claim: answers arriving from now on are ignored.
  void Clear();
  // Copies the last answer to `answer` (zero-filled up to capacity); returns its length.
  size_t Take(uint8_t* answer, size_t capacity);
  AutoResetEvent& Event() { return event_; }
  // The link is going away: the waiting exchange wakes and no answer is taken again.
  void Close();
  bool Closed() const { return closed_.load(); }

  // Callback side: copies at most the published capacity, only while awaited.
  void Deliver(const uint8_t* bytes, uint32_t length);

 private:
  std::mutex lock_;
  std::atomic<bool> awaited_{false};
  std::atomic<bool> closed_{false};
  Report buffer_{};
  size_t capacity_ = 0;
  size_t length_ = 0;
  AutoResetEvent event_;
};

}  // namespace tavrel::device
