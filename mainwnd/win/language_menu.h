// The language choice of the menu button's menu: one item per supported
// language, the current one checked. A choice is stored where the language
// is kept (the settings key's "dwLanguageId"), so it also holds for the next
// start, and the window then applies it as it applies any language change.
#pragma once
#include <windows.h>

namespace tavrel {

// Gives the language submenu (at `position` of `popup`) and its items their
// texts and checks the current language.
void PrepareLanguageMenu(HMENU popup, UINT position);
// The language id a menu command chooses; 0 for any other command.
DWORD LanguageOfCommand(WORD command);
// Stores the language and makes later lookups use it.
void StoreLanguageChoice(DWORD languageId);

}  // namespace tavrel
