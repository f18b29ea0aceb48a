// The UTF-8 and UTF-16 converters both ways, on any bytes: as UTF-8, and the
// same bytes as little-endian UTF-16 units.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>

#include "model/text_format.h"

namespace {

bool IsSurrogate(char16_t unit) { return unit >= 0xD800 && unit < 0xE000; }

// No lone surrogates: every high surrogate followed by a low one, and no low
// surrogate on its own.
bool WellFormed(const std::u16string& text) {
  for (size_t i = 0; i < text.size(); ++i) {
    if (!IsSurrogate(text[i])) continue;
    if (text[i] >= 0xDC00 || i + 1 == text.size() || text[i + 1] < 0xDC00 || text[i + 1] >= 0xE000) return false;
    ++i;
  }
  return true;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  using namespace tavrel;
  const std::string bytes(reinterpret_cast<const char*>(data), size);
  const std::u16string decoded = Utf16FromUtf8(bytes);
  // Decoding gives well-formed UTF-16 whatever the bytes, and a text without a
  // replacement character was sound UTF-8: it encodes back to the same bytes
  // (an overlong form or an encoded surrogate would not).
  if (!WellFormed(decoded)) std::abort();
  const std::string encoded = Utf8FromUtf16(decoded);
  if (decoded.find(u'\uFFFD') == std::u16string::npos && encoded != bytes) std::abort();
  // What the converters give is a fixed point of the round trip.
  if (Utf16FromUtf8(encoded) != decoded) std::abort();

  std::u16string units(size / 2, u'\0');
  for (size_t i = 0; i < units.size(); ++i) units[i] = char16_t(data[2 * i] | data[2 * i + 1] << 8);
  // Well-formed UTF-16 survives the trip through UTF-8; a lone surrogate comes
  // back as one replacement character, and nothing else changes.
  std::u16string expected = units;
  for (size_t i = 0; i < expected.size(); ++i) {
    if (!IsSurrogate(expected[i])) continue;
    if (expected[i] < 0xDC00 && i + 1 < expected.size() && expected[i + 1] >= 0xDC00 && expected[i + 1] < 0xE000) {
      ++i;
    } else {
      expected[i] = u'\uFFFD';
    }
  }
  if (Utf16FromUtf8(Utf8FromUtf16(units)) != expected) std::abort();
  return 0;
}
