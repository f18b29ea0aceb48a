/*
 * Formats language texts printf-style and converts between UTF-8 and UTF-16. NextConversion is the
 * shared scanner: it copies literal text into the output and stops at each conversion.
 * FormatNumber puts its one number into the first numeric or character conversion and copies the
 * rest of the format as it stands, while FormatTexts fills successive %s or %S conversions with
 * the given texts in order. Any conversion a function does not handle is kept verbatim.
 */
#include "model/text_format.h"

#include <cstdio>
#include <cstring>
#include <string>

namespace tavrel {
namespace {

struct Conversion {
  size_t begin = 0, end = 0;  // [begin, end) of the whole "%..." in the format
  std::string spec;           // flags, width and precision, without length modifiers
  char type = 0;
};

// Finds the next conversion from pos, copying literal text (with "%%" made "%")
// into out. Returns false when the format has no further conversion.
bool NextConversion(const std::u16string& format, size_t& pos, std::u16string& out, Conversion& c) {
  while (pos < format.size()) {
    if (format[pos] != u'%') {
      out += format[pos++];
      continue;
    }
    // A "%%" is an escaped percent sign and never starts a conversion.
    if (pos + 1 < format.size() && format[pos + 1] == u'%') {
      out += u'%';
      pos += 2;
      continue;
    }
    c = Conversion{};
    c.begin = pos;
    size_t i = pos + 1;
    // The < 0x80 test keeps a wide character from being cut to a char that matches: U+0100 would
    // become 0, which strchr finds as the string's terminator.
    while (i < format.size() && std::strchr("-+ #0123456789.", char(format[i])) && format[i] < 0x80)
      c.spec += char(format[i++]);
    while (i < format.size() && (format[i] == u'l' || format[i] == u'h')) ++i;
    // Length modifiers were skipped because FormatNumber adds its own "ll". A format that ends
    // inside a conversion keeps its tail: "100%" stays "100%".
    if (i >= format.size()) {
      out += format.substr(pos);
      pos = format.size();
      return false;
    }
    // A non-ASCII type becomes '?', which neither caller handles, so that conversion is copied as
    // written.
    c.type = format[i] < 0x80 ? char(format[i]) : '?';
    c.end = i + 1;
    pos = c.end;
    return true;
  }
  return false;
}

// Copies the rest of a format after its one argument was used.
void CopyRest(const std::u16string& format, size_t pos, std::u16string& out) {
  for (; pos < format.size(); ++pos) {
    out += format[pos];
    // After the argument was used, "%%" still becomes "%" but other conversions stay: "%d of %d%%"
    // with 5 gives "5 of %d%".
    if (format[pos] == u'%' && pos + 1 < format.size() && format[pos + 1] == u'%') ++pos;
  }
}

}  // namespace

std::u16string GroupedNumber(long long value, const std::u16string& separator) {
  // Subtracting in unsigned arithmetic gives the magnitude even for the lowest long long, whose
  // signed negation would overflow.
  const unsigned long long magnitude = value < 0 ? 0ull - static_cast<unsigned long long>(value) : value;
  const std::string digits = std::to_string(magnitude);
  std::u16string out = value < 0 ? u"-" : u"";
  for (size_t i = 0; i < digits.size(); ++i) {
    // A separator goes before each digit that starts a group of three counted from the right:
    // 1234567 with "," gives "1,234,567".
    if (i > 0 && (digits.size() - i) % 3 == 0) out += separator;
    out += char16_t(digits[i]);
  }
  return out;
}

std::u16string GroupSeparator(const TextSource& texts) {
  const std::u16string separator = texts.Text("NUMBER_GROUP_SEPARATOR");
  // Only a one-character separator is used; any other text, the empty one included, turns grouping
  // off.
  return separator.size() == 1 ? separator : std::u16string();
}

std::u16string FormatNumber(const std::u16string& format, long long value, const std::u16string& groupSeparator) {
  std::u16string out;
  size_t pos = 0;
  Conversion c;
  while (NextConversion(format, pos, out, c)) {
    if (!std::strchr("diuxXc", c.type)) {
      out += format.substr(c.begin, c.end - c.begin);
      continue;
    }
    if (c.type == 'c') {
      out += char16_t(value);
    } else if (!groupSeparator.empty() && c.spec.empty() && std::strchr("diu", c.type)) {
      // Grouping applies only with no flags, width or precision; "%5d" goes through snprintf
      // without groups.
      out += GroupedNumber(value, groupSeparator);
    } else {
      char buffer[96];
      // For example "%05x" becomes "%05llx", so the format matches the long long argument.
      const std::string spec = "%" + c.spec + "ll" + c.type;
      std::snprintf(buffer, sizeof buffer, spec.c_str(), value);
      for (const char* p = buffer; *p; ++p) out += char16_t(*p);
    }
    CopyRest(format, pos, out);
    return out;
  }
  return out;
}

std::u16string FormatText(const std::u16string& format, const std::u16string& text) {
  return FormatTexts(format, {text});
}

std::u16string FormatTexts(const std::u16string& format, const std::vector<std::u16string>& texts) {
  std::u16string out;
  size_t pos = 0;
  size_t used = 0;
  Conversion c;
  while (NextConversion(format, pos, out, c)) {
    // A %s left over once every text is used is kept as written.
    if ((c.type == 's' || c.type == 'S') && used < texts.size()) {
      out += texts[used++];
    } else {
      out += format.substr(c.begin, c.end - c.begin);
    }
  }
  return out;
}

// Strict: an overlong form, a surrogate, a code point above U+10FFFF, a stray
// or missing continuation byte each give one U+FFFD, and decoding goes on at
// the next byte, so no byte sequence can pass for another text ("C0 AF" is
// not "/").
std::u16string Utf16FromUtf8(const std::string& text) {
  // The smallest code point each sequence length may carry; a smaller one is an overlong form, as
  // E0 80 80 decodes to 0, below 0x800.
  static constexpr char32_t kSmallest[] = {0, 0x80, 0x800, 0x10000};
  std::u16string out;
  for (size_t i = 0; i < text.size();) {
    const unsigned char lead = text[i];
    char32_t cp;
    int extra;
    if (lead < 0x80) {
      cp = lead;
      extra = 0;
    } else if ((lead >> 5) == 0x6) {
      cp = lead & 0x1F;
      extra = 1;
    } else if ((lead >> 4) == 0xE) {
      cp = lead & 0x0F;
      extra = 2;
    } else if ((lead >> 3) == 0x1E) {
      cp = lead & 0x07;
      extra = 3;
    } else {
      out += u'\uFFFD';
      ++i;
      continue;
    }
    // The whole sequence must lie inside the text, so one cut short at the end gives U+FFFD.
    bool ok = i + extra < text.size();
    for (int k = 1; ok && k <= extra; ++k) {
      const unsigned char b = text[i + k];
      ok = (b >> 6) == 0x2;
      cp = (cp << 6) | (b & 0x3F);
    }
    ok = ok && cp >= kSmallest[extra] && cp <= 0x10FFFF && !(cp >= 0xD800 && cp < 0xE000);
    if (!ok) {
      out += u'\uFFFD';
      // Only the lead byte is passed over, so the bytes after it are decoded anew, and each stray
      // continuation byte gives its own U+FFFD.
      ++i;
      continue;
    }
    i += extra + 1;
    if (cp >= 0x10000) {
      // Code points above U+FFFF become a surrogate pair: U+1F600 leaves 0xF600, giving 0xD83D and
      // then 0xDE00.
      cp -= 0x10000;
      out += char16_t(0xD800 + (cp >> 10));
      out += char16_t(0xDC00 + (cp & 0x3FF));
    } else {
      out += char16_t(cp);
    }
  }
  return out;
}

std::string Utf8FromUtf16(const std::u16string& text) {
  std::string out;
  for (size_t i = 0; i < text.size(); ++i) {
    char32_t cp = text[i];
    // A high surrogate followed by a low one joins into one code point; any other surrogate
    // becomes U+FFFD.
    if (cp >= 0xD800 && cp < 0xDC00 && i + 1 < text.size() && text[i + 1] >= 0xDC00 && text[i + 1] < 0xE000) {
      cp = 0x10000 + ((cp - 0xD800) << 10) + (text[++i] - 0xDC00);
    } else if (cp >= 0xD800 && cp < 0xE000) {
      cp = 0xFFFD;  // a lone surrogate
    }
    if (cp < 0x80) {
      out += char(cp);
    } else if (cp < 0x800) {
      out += char(0xC0 | (cp >> 6));
      out += char(0x80 | (cp & 0x3F));
    } else if (cp < 0x10000) {
      out += char(0xE0 | (cp >> 12));
      out += char(0x80 | ((cp >> 6) & 0x3F));
      out += char(0x80 | (cp & 0x3F));
    } else {
      out += char(0xF0 | (cp >> 18));
      out += char(0x80 | ((cp >> 12) & 0x3F));
      out += char(0x80 | ((cp >> 6) & 0x3F));
      out += char(0x80 | (cp & 0x3F));
    }
  }
  return out;
}

}  // namespace tavrel
