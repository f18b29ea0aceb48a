/*
 * Maps a system language id to one of the two supported ids, converts between ids and positions in
 * the supported-language table, and builds the name of a language's text file. LanguageForSystem
 * decides what GetLanguageId stores, and the index functions send anything unknown to slot 0.
 */
#include "shell/language_resolution.h"

#include <cstdio>

namespace tavrel {
namespace {

struct RegionalPair {
  std::uint32_t system;
  std::uint32_t mapped;
};
// First match wins.
constexpr RegionalPair kRegionalMap[] = {
    {3076, 1046}, {2057, 1033}, {3081, 1033}, {4105, 1033},  {5129, 1033},  {6153, 1033},
    {7177, 1033}, {8201, 1033}, {9225, 1033}, {10249, 1033}, {11273, 1033},
};

}  // namespace

std::uint32_t LanguageForSystem(std::uint32_t systemLanguageId) {
  std::uint32_t id = systemLanguageId;
  for (const auto& pair : kRegionalMap) {
    if (pair.system == id) {
      id = pair.mapped;
      break;
    }
  }
  // Example: 3076 maps to 1046 and is kept, and 2057 maps to 1033; an unlisted id such as 1031
  // stays 1031 and then falls back to 1033.
  return id == 1033 || id == 1046 ? id : 1033;
}

int LanguageIndexOf(std::uint32_t languageId) {
  for (int i = 0; i < kLanguageSlots; ++i) {
    if (kSupportedLanguageIds[i] == languageId) return i;
  }
  return 0;
}

std::uint32_t LanguageIdOfIndex(int languageIndex) {
  if (languageIndex < 0 || languageIndex >= kLanguageSlots) languageIndex = 0;
  return kSupportedLanguageIds[languageIndex];
}

std::u16string LanguageFileName(std::uint32_t languageId) {
  char name[32];
  // %04X gives four upper-case hex digits, so 1033 (0x0409) gives "Lang0409.ini"; the ASCII bytes
  // are then widened one at a time.
  std::snprintf(name, sizeof name, "Lang%04X.ini", static_cast<unsigned>(languageId));
  return std::u16string(name, name + std::char_traits<char>::length(name));
}

}  // namespace tavrel
