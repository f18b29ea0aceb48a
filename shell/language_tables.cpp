/*
 * Reads the user-interface texts. It gets the stored language id, which is chosen from the system
 * language and saved on first use, and that id's index. It then reads entries of the TEXT, LIGHT
 * and MODE sections of that language's file in the program folder. SendLanguage passes the current
 * index to a window through the private language message.
 */
#include "shell/language_tables.h"

#include <string>

#include "shell/app_paths.h"
#include "shell/settings_store.h"
#include "shell/win32_text.h"

namespace tavrel {
namespace {

std::wstring ProgramFolder() { return ToWide(GetProgramPaths().programFolder); }

}  // namespace

DWORD GetLanguageId() {
  // Zero means no language is stored yet; the id picked from the system language is written back,
  // so later calls return it unchanged.
  const DWORD stored = ReadSettingsDword(L"dwLanguageId", 0);
  if (stored != 0) return stored;
  const DWORD id = LanguageForSystem(GetSystemDefaultLangID());
  WriteSettingsDword(L"dwLanguageId", id);
  return id;
}

int GetLanguageIndex() { return LanguageIndexOf(GetLanguageId()); }

std::wstring ReadLanguageEntry(const std::wstring& folder, const wchar_t* section,
                               std::string_view key, int languageIndex) {
  // Index 1 builds "<program folder>Lang0416.ini"; an index outside the table reads the slot-0
  // file.
  const std::wstring path = folder + ToWide(LanguageFileName(LanguageIdOfIndex(languageIndex)));
  wchar_t buffer[kMaxLanguageText + 1] = {};
  const DWORD read = GetPrivateProfileStringW(section, WidenAscii(key).c_str(),
                                              reinterpret_cast<const wchar_t*>(kMissingText),
                                              buffer, kMaxLanguageText + 1, path.c_str());
  // A missing file or key copies kMissingText into the buffer, so it comes back as "#Error";
  // values are cut to kMaxLanguageText characters, and an empty value gives an empty string.
  return read > 0 ? std::wstring(buffer, read) : std::wstring();
}

std::wstring LoadText(std::string_view key, int languageIndex) {
  return ReadLanguageEntry(ProgramFolder(), L"TEXT", key, languageIndex);
}

std::wstring LoadLightText(std::string_view key, int languageIndex) {
  return ReadLanguageEntry(ProgramFolder(), L"LIGHT", key, languageIndex);
}

std::wstring LoadModeText(int mode, int languageIndex) {
  return ReadLanguageEntry(ProgramFolder(), L"MODE", std::to_string(mode), languageIndex);
}

void SendLanguage(HWND window) {
  SendMessageW(window, kLangMessage, kLangTag, LangMessageIndex(GetLanguageIndex()));
}

std::u16string LanguageTextSource::Text(std::string_view key) const { return ToU16(LoadText(key)); }

}  // namespace tavrel
