/*
 * Checks that MakeProgramPaths places every installed file relative to the executable's folder and
 * the profile under the local data folder, and that HelpFolderFor picks the help folder for a
 * stored language id.
 */
#include "shell/program_paths.h"

#include <gtest/gtest.h>

namespace tavrel {
namespace {

TEST(ProgramPaths, AllRelativeToTheExecutableFolder) {
  const ProgramPaths p = MakeProgramPaths(u"C:\\Program Files\\Tavrel\\Tavrel.exe", u"C:\\Users\\u\\AppData\\Local");
  EXPECT_EQ(p.programFolder, u"C:\\Program Files\\Tavrel\\");
  EXPECT_EQ(p.executableName, u"Tavrel.exe");
  EXPECT_EQ(p.helpFolder, u"C:\\Program Files\\Tavrel\\Help\\");
  EXPECT_EQ(p.mainSkin, u"C:\\Program Files\\Tavrel\\Skins\\Main.ini");
  EXPECT_EQ(p.compositeSkin, u"C:\\Program Files\\Tavrel\\Skins\\Composite.ini");
  EXPECT_EQ(p.profileSkin, u"C:\\Program Files\\Tavrel\\Skins\\Profile.ini");
  EXPECT_EQ(p.daemon, u"C:\\Program Files\\Tavrel\\Lumrik.exe");
  EXPECT_EQ(p.profileFolder, u"C:\\Users\\u\\AppData\\Local\\RW2270_LK118");
  EXPECT_EQ(p.settingsFile, u"C:\\Users\\u\\AppData\\Local\\RW2270_LK118\\wskb.ini");
  EXPECT_EQ(FolderOf(p.mainSkin), u"C:\\Program Files\\Tavrel\\Skins\\");
  // A name with no separator has no folder part, so FolderOf gives an empty string.
  EXPECT_EQ(FolderOf(u"plain.ini"), u"");
}

TEST(ProgramPaths, EachLanguageOpensItsOwnManual) {
  const ProgramPaths p = MakeProgramPaths(u"D:\\Tavrel\\Tavrel.exe", u"C:\\L");
  EXPECT_EQ(HelpFolderFor(p, 1033), u"D:\\Tavrel\\Help\\");
  // 1046 is 0x0416 in hex, so its help folder carries the id as four hex digits; 1033 maps to the
  // plain Help folder.
  EXPECT_EQ(HelpFolderFor(p, 1046), u"D:\\Tavrel\\Help0416\\");
  // A stored language without a manual of its own falls back to English.
  EXPECT_EQ(HelpFolderFor(p, 2052), u"D:\\Tavrel\\Help\\");
}

}  // namespace
}  // namespace tavrel
