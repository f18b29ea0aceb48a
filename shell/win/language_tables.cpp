/*
 * Turns a text key into the current language's text. The language id comes from the settings key,
 * or from the system language on first run, and its index is kept in an atomic so later lookups
 * skip the registry. Each lookup builds the language file's path from the program folder and that
 * index's id, then reads the key from a section cached per path and section. Menu retitling and
 * the LANG message are built on these lookups. ReloadLanguage has to be called after the stored id
 * changes, or lookups keep the old index.
 */
#include "shell/win/language_tables.h"

#include <atomic>
#include <map>
#include <memory>
#include <mutex>
#include <string>
#include <utility>

#include "shell/win/app_paths.h"
#include "shell/win/ini_file.h"
#include "shell/win/settings_store.h"
#include "shell/win/win32_text.h"

namespace tavrel {
namespace {

std::wstring ProgramFolder() { return ToWide(GetProgramPaths().programFolder); }

// Every text lookup needs the index; the registry is read once, not per text.
std::atomic<int> g_languageIndex{-1};

// Each section of a language file is read once and kept: the system's lookup
// reads the file again for every text, about a quarter of a millisecond under
// Wine, and the window looks up hundreds of texts as it starts.
const IniSection& LanguageSection(const std::wstring& path, const wchar_t* section) {
  static std::mutex lock;
  // Entries are never removed, so the references handed out stay valid for the life of the
  // process; a language change adds new entries for the other file.
  static std::map<std::pair<std::wstring, std::wstring>, std::unique_ptr<const IniSection>> sections;
  const std::lock_guard<std::mutex> hold(lock);
  // The first sight of a pair inserts an empty pointer, which is filled under the same lock, so no
  // section is read twice.
  std::unique_ptr<const IniSection>& kept = sections[{path, section}];
  if (!kept) kept = std::make_unique<const IniSection>(path, section);
  return *kept;
}

}  // namespace

DWORD GetLanguageId() {
  // Zero counts as nothing stored; a missing value is written back as 0 by the read itself.
  const DWORD stored = ReadSettingsDword(L"dwLanguageId", 0);
  if (stored != 0) return stored;
  const DWORD id = LanguageForSystem(GetSystemDefaultLangID());
  WriteSettingsDword(L"dwLanguageId", id);
  return id;
}

int GetLanguageIndex() {
  int index = g_languageIndex.load();
  // Minus one means not yet read; two first calls at once both resolve and store the index of the
  // same stored id.
  if (index < 0) {
    index = LanguageIndexOf(GetLanguageId());
    g_languageIndex.store(index);
  }
  return index;
}

void ReloadLanguage() { g_languageIndex.store(LanguageIndexOf(GetLanguageId())); }

std::wstring ReadLanguageEntry(const std::wstring& folder, const wchar_t* section, std::string_view key,
                               int languageIndex) {
  const std::wstring path = folder + ToWide(LanguageFileName(LanguageIdOfIndex(languageIndex)));
  return LanguageSection(path, section)
      .Read(WidenAscii(key).c_str(), reinterpret_cast<const wchar_t*>(kMissingText), kMaxLanguageText + 1);
}

std::wstring LoadText(std::string_view key, int languageIndex) {
  return ReadLanguageEntry(ProgramFolder(), L"TEXT", key, languageIndex);
}

std::wstring LoadLightText(std::string_view key, int languageIndex) {
  return ReadLanguageEntry(ProgramFolder(), L"LIGHT", key, languageIndex);
}

std::wstring LoadModeText(int mode, int languageIndex) {
  // The mode number is the key: mode 3 looks up "3" in section MODE.
  return ReadLanguageEntry(ProgramFolder(), L"MODE", std::to_string(mode), languageIndex);
}

void RetitleMenuItem(HMENU menu, UINT command, std::string_view textKey) {
  const std::wstring text = LoadText(textKey);
  // By command, so the item keeps its id and only takes the new string.
  ModifyMenuW(menu, command, MF_BYCOMMAND | MF_STRING, command, text.c_str());
}

void RetitleMenuItemAt(HMENU menu, UINT position, std::string_view textKey) {
  std::wstring text = LoadText(textKey);
  MENUITEMINFOW item{};
  item.cbSize = sizeof item;
  // Only the string is set, so a submenu or state on the item stays as it was.
  item.fMask = MIIM_STRING;
  // The text is not const because dwTypeData is a writable pointer.
  item.dwTypeData = text.data();
  SetMenuItemInfoW(menu, position, TRUE, &item);
}

void SendLanguage(HWND window) { SendMessageW(window, kMsgLanguage, kTagLang, LangMessageIndex(GetLanguageIndex())); }

// Adapter from the portable core's key lookup to the current language.
std::u16string LanguageTextSource::Text(std::string_view key) const { return ToU16(LoadText(key)); }

}  // namespace tavrel
