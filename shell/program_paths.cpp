/*
 * Builds every program path from the executable's full path and the local application-data folder;
 * HelpFolderFor picks the manual folder for a language.
 */
#include "shell/program_paths.h"

namespace tavrel {

std::u16string FolderOf(const std::u16string& path) {
  const auto cut = path.find_last_of(u"\\/");
  // Either separator counts: C:\App\tool.exe gives C:\App\, and a bare tool.exe gives an empty
  // folder.
  return cut == std::u16string::npos ? std::u16string() : path.substr(0, cut + 1);
}

ProgramPaths MakeProgramPaths(const std::u16string& modulePath, const std::u16string& localAppData) {
  ProgramPaths p;
  p.programFolder = FolderOf(modulePath);
  // Cutting the folder's length off the front leaves the file name; with no separator the whole
  // path becomes the name.
  p.executableName = modulePath.substr(p.programFolder.size());
  p.helpFolder = p.programFolder + u"Help\\";
  p.mainSkin = p.programFolder + u"Skins\\Main.ini";
  p.compositeSkin = p.programFolder + u"Skins\\Composite.ini";
  p.profileSkin = p.programFolder + u"Skins\\Profile.ini";
  p.daemon = p.programFolder + u"Lumrik.exe";
  p.profileFolder = localAppData + u"\\RW2270_LK118";
  p.settingsFile = p.profileFolder + u"\\wskb.ini";
  return p;
}

std::u16string HelpFolderFor(const ProgramPaths& paths, std::uint32_t languageId) {
  // Only 1046 has its own folder; every other id uses the general help folder.
  if (languageId != 1046) return paths.helpFolder;
  return paths.programFolder + u"Help0416\\";
}

}  // namespace tavrel
