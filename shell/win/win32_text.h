// The portable core keeps texts as char16_t, Windows as wchar_t: both are UTF-16
// here, so the boundary only reinterprets.
#pragma once
#include <string>
#include <string_view>

namespace tavrel {

static_assert(sizeof(wchar_t) == sizeof(char16_t), "wchar_t is UTF-16 on Windows");

inline std::wstring ToWide(std::u16string_view text) {
  return std::wstring(reinterpret_cast<const wchar_t*>(text.data()), text.size());
}
inline std::u16string ToU16(std::wstring_view text) {
  return std::u16string(reinterpret_cast<const char16_t*>(text.data()), text.size());
}
// ASCII keys and section names (language and skin keys are plain ASCII).
inline std::wstring WidenAscii(std::string_view text) { return std::wstring(text.begin(), text.end()); }

}  // namespace tavrel
