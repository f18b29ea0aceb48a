// printf-style formatting of UTF-16 texts: language texts are formats whose
// "%d" / "%s" receive a number or a path.
#pragma once
#include <string>
#include <vector>

#include "model/text_source.h"

namespace tavrel {

// Replaces the first conversion (%d, %i, %u, %x, %X, %c with flags and width) by
// the number; "%%" gives "%". Other conversions are copied as they stand.
// With a group separator, the number of a plain "%d", "%i" or "%u" (no flags,
// no width) is written in groups of three digits, as GroupedNumber does.
std::u16string FormatNumber(const std::u16string& format, long long value,
                            const std::u16string& groupSeparator = std::u16string());
// A whole number's digits in groups of three from the right, joined by the
// separator: 40000 -> "40.000" with ".", "-1,234" with ",".
std::u16string GroupedNumber(long long value, const std::u16string& separator);
// The current language's digit-group separator, its text "NUMBER_GROUP_SEPARATOR":
// one character, else none (numbers then stand ungrouped).
std::u16string GroupSeparator(const TextSource& texts);
// Replaces the first "%s" (or "%ls") by the text.
std::u16string FormatText(const std::u16string& format, const std::u16string& text);
// Replaces the "%s" conversions in turn by the texts, in one pass: a text that
// holds "%" (a path, say) comes out as it is. Conversions beyond the texts stay.
std::u16string FormatTexts(const std::u16string& format, const std::vector<std::u16string>& texts);

std::u16string Utf16FromUtf8(const std::string& text);
std::string Utf8FromUtf16(const std::u16string& text);

}  // namespace tavrel
