/*
 * Classifies command-line switches and builds the names of the program's numbered named events.
 */
#include "shell/startup_rules.h"

#include <cstdio>

namespace tavrel::startup {
namespace {

bool EqualsIgnoringCase(std::u16string_view text, std::u16string_view lowerAscii) {
  if (text.size() != lowerAscii.size()) return false;
  for (size_t i = 0; i < text.size(); ++i) {
    char16_t c = text[i];
    // Only ASCII A to Z are folded, so the expected text must already be lower case.
    if (c >= u'A' && c <= u'Z') c = static_cast<char16_t>(c - u'A' + u'a');
    if (c != lowerAscii[i]) return false;
  }
  return true;
}

}  // namespace

Switch ClassifyArgument(std::u16string_view argument) {
  if (EqualsIgnoringCase(argument, u"/kill")) return Switch::Kill;
  if (EqualsIgnoringCase(argument, u"/start")) return Switch::Start;
  return Switch::Other;
}

std::u16string NamedEventName(int n) {
  char name[48];
  // %02d pads to two digits but never cuts: 1 gives "Tavrel_Event_Main_01" and 208 gives
  // "Tavrel_Event_Main_208".
  std::snprintf(name, sizeof name, "%sMain_%02d", "Tavrel_Event_", n);
  return std::u16string(name, name + std::char_traits<char>::length(name));
}

}  // namespace tavrel::startup
