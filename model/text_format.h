// printf-style formatting of UTF-16 texts: language texts are formats whose
// "%d" / "%s" receive a number or a path.
#pragma once
#include <string>
#include <vector>

namespace tavrel {

// Replaces the first conversion (%d, %i, %u, %x, %X, %c with flags and width) by
// the number; "%%" gives "%". Other conversions are copied as they stand.
std::u16string FormatNumber(const std::u16string& format, long long value);
// Replaces the first "%s" (or "%ls") by the text.
std::u16string FormatText(const std::u16string& format, const std::u16string& text);
// Replaces the "%s" conversions in turn by the texts, in one pass: a text that
// holds "%" (a path, say) comes out as it is. Conversions beyond the texts stay.
std::u16string FormatTexts(const std::u16string& format, const std::vector<std::u16string>& texts);

std::u16string Utf16FromUtf8(const std::string& text);
std::string Utf8FromUtf16(const std::u16string& text);

}  // namespace tavrel
