#include "shell/program_paths.h"

#include <gtest/gtest.h>

namespace tavrel {
namespace {

TEST(ProgramPaths, AllRelativeToTheExecutableFolder) {
  const ProgramPaths p =
      MakeProgramPaths(u"C:\\Program Files\\Tavrel\\Tavrel.exe", u"C:\\Users\\u\\AppData\\Local");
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
  EXPECT_EQ(FolderOf(u"plain.ini"), u"");
}

}  // namespace
}  // namespace tavrel
