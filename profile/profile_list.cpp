/*
 * Records the dialog's rows in the "PROFILES" section, one value per path and then the row count.
 */
#include "profile/profile_list.h"

#include "model/text_format.h"

namespace tavrel {
namespace {
// Names below 10 get a leading zero: 3 gives "PROFILE03", 12 gives "PROFILE12".
std::string ValueName(size_t number) {
  return std::string("PROFILE") + (number < 10 ? "0" : "") + std::to_string(number);
}
}  // namespace

void RecordProfileList(SettingsWriter& settings, const std::vector<std::u16string>& paths) {
  for (size_t row = 0; row < paths.size(); ++row) settings.WriteString("PROFILES", ValueName(row + 1), paths[row]);
  // No group separator is passed, so a count of 1234 is written "1234".
  settings.WriteString("PROFILES", ValueName(0), FormatNumber(u"%d", static_cast<long long>(paths.size())));
}

}  // namespace tavrel
