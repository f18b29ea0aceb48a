/*
 * Hands one answer from the service's callback thread to the waiting exchange: Publish opens a
 * claim, Deliver fills the buffer and signals the event, Take copies it out, and Clear or Close
 * make later deliveries be ignored. One mutex guards each step.
 */
#include "device/answer_channel.h"

#include <algorithm>
#include <cstring>

namespace tavrel::device {

void AnswerChannel::Publish(size_t capacity) {
  std::lock_guard<std::mutex> hold(lock_);
  // The capacity is clamped to the 64-byte buffer, so Deliver never copies past it whatever the
  // exchange asks for.
  capacity_ = std::min(capacity, buffer_.size());
  length_ = 0;
  event_.Reset();
  awaited_.store(true);
}

void AnswerChannel::Clear() {
  std::lock_guard<std::mutex> hold(lock_);
  awaited_.store(false);
}

size_t AnswerChannel::Take(uint8_t* answer, size_t capacity) {
  std::lock_guard<std::mutex> hold(lock_);
  const size_t length = std::min(length_, capacity);
  std::memcpy(answer, buffer_.data(), length);
  std::memset(answer + length, 0, capacity - length);
  return length;
}

void AnswerChannel::Close() {
  std::lock_guard<std::mutex> hold(lock_);
  closed_.store(true);
  awaited_.store(false);
  event_.Signal();
}

void AnswerChannel::Deliver(const uint8_t* bytes, uint32_t length) {
  std::lock_guard<std::mutex> hold(lock_);
  if (!awaited_.load() || closed_.load() || bytes == nullptr) return;
  length_ = std::min<size_t>(length, capacity_);
  std::memcpy(buffer_.data(), bytes, length_);
  event_.Signal();
}

}  // namespace tavrel::device
