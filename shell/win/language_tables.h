// Language texts: every visible text comes from Lang<id>.ini in the program
// folder, looked up by key. The language index is read from the settings once
// and kept, as is each section of a file once read; lookups may be made from
// any thread.
#pragma once
#include <windows.h>

#include <string>
#include <string_view>

#include "model/text_source.h"
#include "shell/language_resolution.h"
#include "shell/private_messages.h"

namespace tavrel {

// The stored language id; when none is stored, resolves it from the system
// language and stores it.
DWORD GetLanguageId();
// Position of GetLanguageId() in the supported-language table, 0 when absent;
// read on the first call and kept.
int GetLanguageIndex();
// Reads the stored language again (after it was changed) for later lookups.
void ReloadLanguage();

// Sections "TEXT", "LIGHT" and "MODE" of the language file. A missing file or
// key gives "#Error"; an empty value gives an empty text; at most 259 characters.
std::wstring LoadText(std::string_view key, int languageIndex = GetLanguageIndex());
std::wstring LoadLightText(std::string_view key, int languageIndex = GetLanguageIndex());
std::wstring LoadModeText(int mode, int languageIndex = GetLanguageIndex());

// The lookup itself, with the folder holding the language files.
std::wstring ReadLanguageEntry(const std::wstring& folder, const wchar_t* section, std::string_view key,
                               int languageIndex);

// Gives a menu item the language text of textKey.
void RetitleMenuItem(HMENU menu, UINT command, std::string_view textKey);
// The same for the item at `position`, which may open a submenu.
void RetitleMenuItemAt(HMENU menu, UINT position, std::string_view textKey);

// Sends `window` the LANG message with the current language index.
void SendLanguage(HWND window);
// True for message 20545 carrying the 'LANG' tag; a window ignores any other.
inline bool IsLangMessage(UINT message, WPARAM wParam) {
  return message == kMsgLanguage && static_cast<DWORD>(wParam) == kTagLang;
}

// Language texts for the portable core.
class LanguageTextSource : public TextSource {
 public:
  std::u16string Text(std::string_view key) const override;
};

}  // namespace tavrel
