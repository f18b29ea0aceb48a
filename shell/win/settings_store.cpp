/*
 * Keeps settings in three places: DWORD values under one registry key held in an atomic handle,
 * strings in the application object's profile, and strings in the settings file named by the
 * program paths. Profile calls go through CApplication::Get(); without an application object,
 * reads give their defaults and writes do nothing. OpenSettingsKey must run before the registry
 * calls; until it succeeds, reads give defaults and writes are dropped.
 */
#include "shell/win/settings_store.h"

#include <atomic>
#include <cwchar>
#include <string>

#include "shell/win/app_object.h"
#include "shell/win/app_paths.h"
#include "shell/win/ini_file.h"
#include "shell/win/language_tables.h"
#include "shell/win/win32_text.h"

namespace tavrel {
namespace {

// Opened once at start-up and then only read: device threads use it too.
std::atomic<HKEY> g_settingsKey{nullptr};

// Read, set and create-subkey rights only, which is all these calls need.
constexpr REGSAM kSettingsAccess = KEY_READ | KEY_SET_VALUE | KEY_CREATE_SUB_KEY;

std::wstring ReadProfilesEntry(const std::wstring& entry, const wchar_t* defaultValue) {
  CApplication* app = CApplication::Get();
  return app ? app->GetProfileString(kProfilesSection, entry.c_str(), defaultValue) : defaultValue;
}

void WriteProfilesEntry(const std::wstring& entry, const std::wstring& value) {
  if (CApplication* app = CApplication::Get()) {
    app->WriteProfileString(kProfilesSection, entry.c_str(), value.c_str());
  }
}

// The entry name is the current language's text, so after a language change the option is read
// from a different entry.
std::wstring RecordDelayEntry() { return LoadText("MACRO_ACTION_RECORD_DELAY"); }

}  // namespace

bool OpenSettingsKey(const wchar_t* subKey) {
  // Closing first keeps a second open from leaking the earlier handle.
  CloseSettingsKey();
  HKEY key = nullptr;
  // Creation is tried only when opening fails, with the same rights.
  if (RegOpenKeyExW(HKEY_CURRENT_USER, subKey, 0, kSettingsAccess, &key) != ERROR_SUCCESS &&
      RegCreateKeyExW(HKEY_CURRENT_USER, subKey, 0, nullptr, 0, kSettingsAccess, nullptr, &key, nullptr) !=
          ERROR_SUCCESS) {
    return false;
  }
  g_settingsKey = key;
  return true;
}

void CloseSettingsKey() {
  // The exchange hands the handle to one caller only, so calling this twice closes it once.
  if (HKEY key = g_settingsKey.exchange(nullptr)) RegCloseKey(key);
}

DWORD ReadSettingsDword(const wchar_t* name, DWORD defaultValue) {
  HKEY key = g_settingsKey;
  DWORD type = 0;
  DWORD value = 0;
  DWORD size = sizeof value;
  if (key && RegQueryValueExW(key, name, nullptr, &type, reinterpret_cast<BYTE*>(&value), &size) == ERROR_SUCCESS &&
      type == REG_DWORD && size == sizeof value) {
    return value;
  }
  WriteSettingsDword(name, defaultValue);
  return defaultValue;
}

void WriteSettingsDword(const wchar_t* name, DWORD value) {
  if (HKEY key = g_settingsKey) {
    RegSetValueExW(key, name, 0, REG_DWORD, reinterpret_cast<const BYTE*>(&value), sizeof value);
  }
}

// _wtoi reads text that is not a number as 0.
int ReadFlip() { return _wtoi(ReadProfilesEntry(L"Flip", L"0").c_str()); }

// For example 2 is stored as "0", while 1 stays "1".
void WriteFlip(int flip) { WriteProfilesEntry(L"Flip", std::to_wstring(flip > 1 ? 0 : flip)); }

int ReadRecordDelayOption() { return _wtoi(ReadProfilesEntry(RecordDelayEntry(), L"0").c_str()); }

void WriteRecordDelayOption(int recordDelays) { WriteProfilesEntry(RecordDelayEntry(), std::to_wstring(recordDelays)); }

std::wstring ReadBackupFolder() { return ReadProfilesEntry(L"BackupFolder", L""); }

void WriteBackupFolder(const std::wstring& folder) { WriteProfilesEntry(L"BackupFolder", folder); }

std::wstring ReadAppRulesText() {
  CApplication* app = CApplication::Get();
  return app ? app->GetProfileString(L"APPRULES", L"Rules", L"") : std::wstring();
}

void WriteAppRulesText(const std::wstring& text) {
  if (CApplication* app = CApplication::Get()) app->WriteProfileString(L"APPRULES", L"Rules", text.c_str());
}

void ApplicationProfileWriter::WriteString(std::string_view section, const std::string& name,
                                           const std::u16string& value) {
  if (CApplication* app = CApplication::Get()) {
    app->WriteProfileString(WidenAscii(section).c_str(), WidenAscii(name).c_str(), ToWide(value).c_str());
  }
}

std::wstring ReadSettingsFileString(const wchar_t* section, const wchar_t* key, const wchar_t* defaultValue) {
  return ReadIniString(ToWide(GetProgramPaths().settingsFile), section, key, defaultValue, 260);
}

void WriteSettingsFileString(const wchar_t* section, const wchar_t* key, const wchar_t* value) {
  WriteIniString(ToWide(GetProgramPaths().settingsFile), section, key, value);
}

// Any nonzero number counts as shown; text that is not a number reads as hidden.
bool ReadLightingPanelShown() { return _wtoi(ReadSettingsFileString(L"KEYCOLOR", L"DengCheck", L"0").c_str()) != 0; }

void WriteLightingPanelShown(bool shown) { WriteSettingsFileString(L"KEYCOLOR", L"DengCheck", shown ? L"1" : L"0"); }

}  // namespace tavrel
