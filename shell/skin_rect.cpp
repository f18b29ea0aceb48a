/*
 * Parses skin rectangles the way "%d,%d,%d,%d" scanning would, with each number clamped to the int
 * range; fields that cannot be read keep their default.
 */
#include "shell/skin_rect.h"

#include <climits>

namespace tavrel {
namespace {

bool IsSpace(char16_t c) { return c == u' ' || (c >= u'\t' && c <= u'\r'); }

// One "%d": optional leading white space, a sign and at least one digit.
bool ReadNumber(std::u16string_view text, std::size_t& pos, int& out) {
  std::size_t i = pos;
  while (i < text.size() && IsSpace(text[i])) ++i;
  bool negative = false;
  if (i < text.size() && (text[i] == u'-' || text[i] == u'+')) negative = text[i++] == u'-';
  const std::size_t digits = i;
  long long value = 0;
  while (i < text.size() && text[i] >= u'0' && text[i] <= u'9') {
    // Digits past INT_MAX still move i forward but stop growing value, so the long long never
    // overflows; 99999999999 clamps to INT_MAX.
    if (value <= INT_MAX) value = value * 10 + (text[i] - u'0');
    ++i;
  }
  if (i == digits) return false;
  if (negative) value = -value;
  out = static_cast<int>(value < INT_MIN ? INT_MIN : value > INT_MAX ? INT_MAX : value);
  pos = i;
  return true;
}

}  // namespace

SkinRect ParseSkinRect(std::u16string_view text) {
  SkinRect r;
  int* members[] = {&r.x, &r.y, &r.w, &r.h};
  std::size_t pos = 0;
  for (int i = 0; i < 4; ++i) {
    if (i > 0) {
      // The comma must come right after the previous number: "10 ,20" stops after x, and "10,20,x"
      // leaves w and h at 1.
      if (pos >= text.size() || text[pos] != u',') break;
      ++pos;
    }
    if (!ReadNumber(text, pos, *members[i])) break;
  }
  return r;
}

}  // namespace tavrel
