#include "model/text_format.h"

#include <gtest/gtest.h>

namespace tavrel {
namespace {

TEST(TextFormat, NumberConversions) {
  struct Case {
    std::u16string format;
    long long value;
    std::u16string expected;
  };
  const Case cases[] = {
      {u"At most %d macros.", 100, u"At most 100 macros."},
      {u"Key %03X", 0x64, u"Key 064"},
      {u"%x%%", 255, u"ff%"},
      {u"100%% sure: %ld", -5, u"100% sure: -5"},
      {u"%s then %d", 7, u"%s then 7"},  // a text conversion is not the number's place
      {u"no conversion", 1, u"no conversion"},
      {u"cut %", 1, u"cut %"},
      {u"%d and %d", 1, u"1 and %d"},
  };
  for (const Case& c : cases) EXPECT_EQ(FormatNumber(c.format, c.value), c.expected);
}

TEST(TextFormat, GroupedNumbers) {
  struct Case {
    long long value;
    std::u16string separator;
    std::u16string expected;
  };
  const Case cases[] = {
      {0, u".", u"0"},          {999, u".", u"999"},
      {1000, u".", u"1.000"},   {8192, u",", u"8,192"},
      {40000, u".", u"40.000"}, {1234567, u".", u"1.234.567"},
      {-1234, u",", u"-1,234"}, {-999, u".", u"-999"},
      {40000, u"", u"40000"},   {-9223372036854775807LL - 1, u".", u"-9.223.372.036.854.775.808"},
  };
  for (const Case& c : cases) EXPECT_EQ(GroupedNumber(c.value, c.separator), c.expected) << c.value;
  // In a format: a plain %d/%i/%u is grouped; flags, a width or hex keep printf's form.
  EXPECT_EQ(FormatNumber(u"at most %d ms", 40000, u"."), u"at most 40.000 ms");
  EXPECT_EQ(FormatNumber(FormatNumber(u"%d of %u bytes", 52, u"."), 8192, u"."), u"52 of 8.192 bytes");
  EXPECT_EQ(FormatNumber(u"%5d|%x", 40000, u"."), u"40000|%x");
  EXPECT_EQ(FormatNumber(u"%X", 40000, u"."), u"9C40");
}

TEST(TextFormat, GroupSeparatorComesFromTheLanguage) {
  struct Texts : TextSource {
    std::u16string value;
    std::u16string Text(std::string_view) const override { return value; }
  } texts;
  struct Case {
    std::u16string text;
    std::u16string separator;
  };
  // One character is the separator; a missing key ("#Error") or an empty one groups nothing.
  for (const Case& c :
       {Case{u".", u"."}, Case{u",", u","}, Case{u"\u00a0", u"\u00a0"}, Case{u"#Error", u""}, Case{u"", u""}}) {
    texts.value = c.text;
    EXPECT_EQ(GroupSeparator(texts), c.separator);
  }
}

TEST(TextFormat, TextConversion) {
  EXPECT_EQ(FormatText(u"Cannot open %s.", u"C:\\a.tvp"), u"Cannot open C:\\a.tvp.");
  EXPECT_EQ(FormatText(u"%ls!", u"x"), u"x!");
  EXPECT_EQ(FormatText(u"50%% of %s", u"all"), u"50% of all");
  // Several texts go in one pass: a "%" inside one is not read as a conversion.
  EXPECT_EQ(FormatTexts(u"%s failed: %s.", {u"C:\\100%s%%.tvp", u"why"}), u"C:\\100%s%%.tvp failed: why.");
  EXPECT_EQ(FormatTexts(u"%s, %d, %s", {u"a"}), u"a, %d, %s");
}

TEST(TextFormat, Utf8RoundTrip) {
  const std::u16string text = u"Perfil \u00e9 \u20ac \U0001F600";
  EXPECT_EQ(Utf16FromUtf8(Utf8FromUtf16(text)), text);
  EXPECT_EQ(Utf8FromUtf16(u"\u00e9"), "\xc3\xa9");
  EXPECT_EQ(Utf16FromUtf8("a\xff"
                          "b"),
            u"a\uFFFDb");
  EXPECT_EQ(Utf16FromUtf8("a\xc3"), u"a\uFFFD");
  // No byte sequence passes for another text: overlong forms, surrogates and
  // code points above U+10FFFF are refused one byte at a time.
  struct Case {
    const char* bytes;
    std::u16string text;
  } cases[] = {
      {"\xc0\xaf", u"\uFFFD\uFFFD"},  // an overlong "/"
      {"\xc0\x80", u"\uFFFD\uFFFD"},  // an overlong NUL
      {"\xe0\x80\xaf", u"\uFFFD\uFFFD\uFFFD"},
      {"\xed\xa0\x80", u"\uFFFD\uFFFD\uFFFD"},            // a lone high surrogate
      {"\xf7\xbf\xbf\xbf", u"\uFFFD\uFFFD\uFFFD\uFFFD"},  // above U+10FFFF
      {"\xe2"
       "A",
       u"\uFFFDA"},  // cut short: the next byte stays
      {"\xf0\x9f\x98\x80", u"\U0001F600"},
      {"\xef\xbf\xbd", u"\uFFFD"},
  };
  for (const Case& c : cases) EXPECT_EQ(Utf16FromUtf8(c.bytes), c.text) << c.bytes;
}

}  // namespace
}  // namespace tavrel
