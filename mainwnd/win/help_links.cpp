/*
 * Opens the manual and the web addresses for the main window. Create reads the address of each
 * linked button from the skin's "SCREEN" section into addresses_ and makes it the button's
 * tooltip. OpenAddress later opens the stored address for a clicked button. Help opens the manual
 * folder of the current language.
 */
#include "mainwnd/win/help_links.h"

#include <shellapi.h>

#include "mainwnd/win/command_buttons.h"
#include "res/resource.h"
#include "shell/win/app_paths.h"
#include "shell/win/language_tables.h"
#include "shell/win/win32_text.h"

namespace tavrel {
namespace {

// The logo and the two web buttons open these addresses of the skin's "SCREEN".
struct Link {
  int id;
  const wchar_t* key;
  const wchar_t* fallback;
};
// addresses_ holds one entry per row of this table, in the same order; the header's array size is
// 3.
constexpr Link kLinks[] = {{IDC_LOGO, L"Link", L"https://tavrel.example.com/"},
                           {IDC_WEB_1, L"Facebook_Link", L"https://tavrel.example.com/community"},
                           {IDC_WEB_2, L"Twitter_Link", L"https://tavrel.example.com/news"}};

}  // namespace

void CHelpLinks::Create(const CIniFile& mainSkin, CCommandButtons& buttons) {
  for (size_t i = 0; i < std::size(kLinks); ++i) {
    auto address = mainSkin.Read(L"SCREEN", kLinks[i].key, kLinks[i].fallback);
    // When the skin has no value, the row's fallback address is used.
    addresses_[i] = address ? *address : kLinks[i].fallback;
    buttons.Button(kLinks[i].id).SetTooltipText(addresses_[i], true);
  }
}

void CHelpLinks::Help() {
  // The manual of the language the window speaks.
  const std::wstring folder = ToWide(HelpFolderFor(GetProgramPaths(), LanguageIdOfIndex(GetLanguageIndex())));
  // "index.html" is a relative name, opened in the folder given as the working directory.
  ShellExecuteW(nullptr, L"open", L"index.html", nullptr, folder.c_str(), SW_SHOWNORMAL);
}

bool CHelpLinks::OpenAddress(int buttonId) {
  // The index into kLinks is also the index of the stored address.
  for (size_t i = 0; i < std::size(kLinks); ++i) {
    if (kLinks[i].id == buttonId) {
      ShellExecuteW(nullptr, L"open", addresses_[i].c_str(), nullptr, nullptr, SW_SHOWNORMAL);
      return true;
    }
  }
  return false;
}

}  // namespace tavrel
