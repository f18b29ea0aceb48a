// Which language the user interface speaks and which file holds its texts.
#pragma once
#include <cstdint>
#include <string>
#include <string_view>

namespace tavrel {

inline constexpr int kLanguageSlots = 4;
// The supported-language table; slots 2 and 3 are empty.
inline constexpr std::uint32_t kSupportedLanguageIds[kLanguageSlots] = {1033, 1046, 0, 0};

// A lookup text is at most this many characters; longer values are cut.
inline constexpr std::size_t kMaxLanguageText = 259;
// What a lookup gives for a missing file or key.
inline constexpr char16_t kMissingText[] = u"#Error";

// The language to store when none is stored yet: the system language mapped
// through the regional table, then 1033 unless it is a supported id.
std::uint32_t LanguageForSystem(std::uint32_t systemLanguageId);

// Position of the id in the supported-language table, 0 when absent.
int LanguageIndexOf(std::uint32_t languageId);
// Language id of an index; an index outside 0..3 counts as 0.
std::uint32_t LanguageIdOfIndex(int languageIndex);
// "Lang%04X.ini" for the id.
std::u16string LanguageFileName(std::uint32_t languageId);

// The index a LANG message's sender passes: the index when below 5, else 0.
inline int LangMessageIndex(int languageIndex) { return languageIndex >= 0 && languageIndex < 5 ? languageIndex : 0; }

}  // namespace tavrel
