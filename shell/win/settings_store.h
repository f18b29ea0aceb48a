// The program's settings outside the keyboard: the settings key (language id),
// the application profile section "PROFILES" and the settings file wskb.ini.
#pragma once
#include <windows.h>

#include <string>

#include "profile/profile_list.h"

namespace tavrel {

inline constexpr wchar_t kSettingsKeyPath[] = L"Software\\RW2270_LK118";
inline constexpr wchar_t kAppRegistryKey[] = L"Tavrel_Quorel";
inline constexpr wchar_t kProfilesSection[] = L"PROFILES";

// Opens (or creates) HKCU\<subKey> for the life of the process; false when
// neither works, and reads then give their defaults and writes are lost.
bool OpenSettingsKey(const wchar_t* subKey = kSettingsKeyPath);
void CloseSettingsKey();

// Queries a REG_DWORD; when missing or of another type, writes the default
// and returns it.
DWORD ReadSettingsDword(const wchar_t* name, DWORD defaultValue);
// Plain REG_DWORD write; the result is ignored.
void WriteSettingsDword(const wchar_t* name, DWORD value);

// Application profile ("PROFILES" of the application object).
// "Flip": the flip state of the main window's function-key area.
int ReadFlip();
void WriteFlip(int flip);  // values above 1 are stored as 0
// The macro recorder's record-delays option, stored under the current
// language's "MACRO_ACTION_RECORD_DELAY" text.
int ReadRecordDelayOption();  // missing reads as 0
void WriteRecordDelayOption(int recordDelays);
// "BackupFolder": the folder of the profile file last restored or backed up;
// empty before the first.
std::wstring ReadBackupFolder();
void WriteBackupFolder(const std::wstring& folder);
// Where the profile list goes: a section of the application profile.
class ApplicationProfileWriter final : public SettingsWriter {
 public:
  void WriteString(std::string_view section, const std::string& name, const std::u16string& value) override;
};

// "APPRULES"/"Rules" of the application profile: the per-application profile
// rules in their stored form, one value written whole (empty when none).
std::wstring ReadAppRulesText();
void WriteAppRulesText(const std::wstring& text);

// Settings file (path from GetProgramPaths); values up to 259 characters.
std::wstring ReadSettingsFileString(const wchar_t* section, const wchar_t* key, const wchar_t* defaultValue);
void WriteSettingsFileString(const wchar_t* section, const wchar_t* key, const wchar_t* value);
// "KEYCOLOR"/"DengCheck": whether the lighting panel is shown.
bool ReadLightingPanelShown();
void WriteLightingPanelShown(bool shown);

}  // namespace tavrel
