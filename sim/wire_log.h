// A record of every report that crossed the wire, one line each, for tests and
// for people debugging: "-> vendor 04 01 00 ..." (program to keyboard),
// "<- vendor 04 01 00 ..." (keyboard to program), "<- vendor (dropped)" when an
// answer was lost on purpose, "-> bank 05 03", "<- consumer FF 02".
#pragma once
#include <cstddef>
#include <cstdint>
#include <deque>
#include <string>
#include <vector>

namespace tavrel::sim {

enum class Direction { kToKeyboard, kFromKeyboard };

// "04 01 00": upper-case hex bytes separated by single spaces.
std::string HexBytes(const uint8_t* bytes, size_t length);

class WireLog {
 public:
  // Old lines are dropped beyond this many so a long session stays small.
  static constexpr size_t kMaxLines = 10000;

  void Add(Direction direction, const char* collection, const uint8_t* bytes, size_t length);
  void AddDropped(const char* collection);
  std::vector<std::string> Lines() const { return {lines_.begin(), lines_.end()}; }
  // Lines are numbered from the first ever added; a clear does not restart the
  // count, so a reader that asks for what came after the last line it saw gets
  // only what is new. Those still kept from number `first` on; *next is the
  // number the next line will get.
  std::vector<std::string> LinesFrom(uint64_t first, uint64_t* next) const;
  void Clear() { lines_.clear(); }

 private:
  void Push(std::string line);
  std::deque<std::string> lines_;
  uint64_t added_ = 0;
};

}  // namespace tavrel::sim
