// printf-style formatting of UTF-16 texts: language texts are formats whose
// "%d" / "%s" receive a number or a path.
#pragma once
#include <string>

namespace tavrel {

// Replaces the first conversion (%d, %i, %u, %x, %X, %c with flags and width) by
// the number; "%%" gives "%". Other conversions are copied as they stand.
std::u16string FormatNumber(const std::u16string& format, long long value);
// Replaces the first "%s" (or "%ls") by the text.
std::u16string FormatText(const std::u16string& format, const std::u16string& text);

std::u16string Utf16FromUtf8(const std::string& text);
std::string Utf8FromUtf16(const std::u16string& text);

}  // namespace tavrel
