#include "cli/console_ui.h"

#include <map>

#include "model/text_format.h"

namespace tavrel::cli {

std::u16string ConsoleTexts::Text(std::string_view key) const {
  static const std::map<std::string_view, std::u16string> kTexts = {
      {"MACRO_NEW_PREFIX", u"Macro"},
      {"PROFILE_FORMAT_ERROR", u"%s is not a valid profile file"},
      {"EXTRA_MACRO_TOO_LONG", u"the macros do not fit in the keyboard's memory; nothing was written"},
      {"EXTRA_PROFILE_SPACE_TIGHT", u"the keyboard's memory is nearly full; macro names were left out"},
  };
  const auto found = kTexts.find(key);
  return found != kTexts.end() ? found->second : Utf16FromUtf8(std::string(key));
}

void ConsoleUi::ShowMessage(std::string_view, const std::u16string& text) {
  messages_.push_back(Utf8FromUtf16(text));
}

}  // namespace tavrel::cli
