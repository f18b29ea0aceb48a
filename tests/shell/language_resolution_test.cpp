/*
 * Checks the platform-free language rules: which supported id a system language id falls to, how
 * an id maps to a file index and back, and how an id names its file by its hex value, 1033 being
 * 0x409 in Lang0409.ini.
 */
#include "shell/language_resolution.h"

#include <gtest/gtest.h>

namespace tavrel {
namespace {

TEST(LanguageResolution, SystemLanguageMapsThroughTheRegionalTable) {
  const std::pair<std::uint32_t, std::uint32_t> cases[] = {
      {2057, 1033},  {3076, 1046},  {1046, 1046}, {1033, 1033}, {1031, 1033},
      {11273, 1033}, {10249, 1033}, {2052, 1033}, {0, 1033},
  };
  for (const auto& [system, expected] : cases) {
    EXPECT_EQ(LanguageForSystem(system), expected) << system;
  }
}

TEST(LanguageResolution, IndexAndFileOfALanguage) {
  EXPECT_EQ(LanguageIndexOf(1033), 0);
  EXPECT_EQ(LanguageIndexOf(1046), 1);
  EXPECT_EQ(LanguageIndexOf(2052), 0);  // unsupported ids read the first file
  EXPECT_EQ(LanguageIdOfIndex(1), 1046u);
  EXPECT_EQ(LanguageIdOfIndex(-1), 1033u);
  EXPECT_EQ(LanguageIdOfIndex(4), 1033u);
  // Index 2 lies inside the range yet gives 0, unlike -1 and 4, which fall back to 1033.
  EXPECT_EQ(LanguageIdOfIndex(2), 0u);
  EXPECT_EQ(LanguageFileName(1033), u"Lang0409.ini");
  EXPECT_EQ(LanguageFileName(1046), u"Lang0416.ini");
  EXPECT_EQ(LangMessageIndex(1), 1);
  EXPECT_EQ(LangMessageIndex(5), 0);
}

}  // namespace
}  // namespace tavrel
