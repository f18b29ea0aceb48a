// Where the program finds its files: everything is relative to the folder of the
// running executable, except the per-user profile folder.
#pragma once
#include <cstdint>
#include <string>

namespace tavrel {

struct ProgramPaths {
  std::u16string programFolder;   // drive and directory, with trailing separator
  std::u16string executableName;  // file name and extension
  std::u16string helpFolder;      // programFolder + "Help\"
  std::u16string mainSkin;        // programFolder + "Skins\Main.ini"
  std::u16string compositeSkin;   // programFolder + "Skins\Composite.ini"
  std::u16string profileSkin;     // programFolder + "Skins\Profile.ini"
  std::u16string daemon;          // programFolder + "Lumrik.exe"
  std::u16string profileFolder;   // local application data + "\RW2270_LK118"
  std::u16string settingsFile;    // profileFolder + "\wskb.ini"
};

// modulePath: full path of the executable; localAppData: the user's local
// application-data folder (without trailing separator).
ProgramPaths MakeProgramPaths(const std::u16string& modulePath, const std::u16string& localAppData);

// The manual's folder for a language: the help folder for English and any
// language without a manual of its own, "Help<id in 4 hex digits>\" beside
// it for the others (Brazilian Portuguese: "Help0416\").
std::u16string HelpFolderFor(const ProgramPaths& paths, std::uint32_t languageId);

// Drive and directory of a path, with its trailing separator ("" when it has none).
std::u16string FolderOf(const std::u16string& path);

}  // namespace tavrel
