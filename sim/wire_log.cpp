/*
 * Formats reports as hex lines and keeps the newest lines in a bounded queue, beside a running
 * count of every line ever added, so a reader can ask for just the lines after the last number it
 * saw.
 */
#include "sim/wire_log.h"

#include <algorithm>

namespace tavrel::sim {

std::string HexBytes(const uint8_t* bytes, size_t length) {
  static const char kDigits[] = "0123456789ABCDEF";
  std::string text;
  text.reserve(length * 3);
  for (size_t i = 0; i < length; ++i) {
    if (i > 0) text += ' ';
    text += kDigits[bytes[i] >> 4];
    text += kDigits[bytes[i] & 0x0F];
  }
  return text;
}

static const char* Arrow(Direction direction) { return direction == Direction::kToKeyboard ? "-> " : "<- "; }

void WireLog::Add(Direction direction, const char* collection, const uint8_t* bytes, size_t length) {
  Push(std::string(Arrow(direction)) + collection + ' ' + HexBytes(bytes, length));
}

void WireLog::AddDropped(const char* collection) {
  Push(std::string(Arrow(Direction::kFromKeyboard)) + collection + " (dropped)");
}

void WireLog::Push(std::string line) {
  if (lines_.size() == kMaxLines) lines_.pop_front();
  lines_.push_back(std::move(line));
  ++added_;
}

std::vector<std::string> WireLog::LinesFrom(uint64_t first, uint64_t* next) const {
  *next = added_;
  // Example: 10,005 lines added with 10,000 kept gives oldestKept 5; first 10,003 skips 9,998 and
  // returns 2 lines, a first below 5 returns all kept lines, and a first past added_ returns none.
  const uint64_t oldestKept = added_ - lines_.size();
  const size_t skip =
      first > oldestKept ? static_cast<size_t>(std::min<uint64_t>(first - oldestKept, lines_.size())) : 0;
  return {lines_.begin() + skip, lines_.end()};
}

}  // namespace tavrel::sim
