#include "mainwnd/win/language_menu.h"

#include <iterator>

#include "res/resource.h"
#include "shell/win/language_tables.h"
#include "shell/win/settings_store.h"

namespace tavrel {
namespace {

struct LanguageItem {
  WORD command;
  DWORD languageId;
  const char* textKey;
};
constexpr LanguageItem kLanguageItems[] = {{ID_LANGUAGE_ENGLISH, 1033, "MENU_LANGUAGE_0409"},
                                           {ID_LANGUAGE_PORTUGUESE, 1046, "MENU_LANGUAGE_0416"}};

}  // namespace

void PrepareLanguageMenu(HMENU popup, UINT position) {
  RetitleMenuItemAt(popup, position, "MENU_LANGUAGE");
  HMENU languages = GetSubMenu(popup, static_cast<int>(position));
  if (!languages) return;
  // A stored language the program does not speak reads as English: that is
  // the file its texts come from, so that is the item checked.
  const DWORD current = LanguageIdOfIndex(GetLanguageIndex());
  for (const LanguageItem& item : kLanguageItems) {
    RetitleMenuItem(languages, item.command, item.textKey);
    if (item.languageId == current) {
      CheckMenuRadioItem(languages, kLanguageItems[0].command, std::end(kLanguageItems)[-1].command, item.command,
                         MF_BYCOMMAND);
    }
  }
}

DWORD LanguageOfCommand(WORD command) {
  for (const LanguageItem& item : kLanguageItems) {
    if (item.command == command) return item.languageId;
  }
  return 0;
}

void StoreLanguageChoice(DWORD languageId) {
  WriteSettingsDword(L"dwLanguageId", languageId);
  ReloadLanguage();
}

}  // namespace tavrel
