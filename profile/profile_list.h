// The profile dialog's rows, recorded in the settings store's "PROFILES"
// section: "PROFILE01", "PROFILE02"... take the rows' paths in row order, then
// "PROFILE00" the row count. This is the one writer of these values; nothing
// reads them back.
#pragma once
#include <string>
#include <string_view>
#include <vector>

namespace tavrel {

// Where the values go: the program's settings store, or a test's record.
class SettingsWriter {
 public:
  virtual ~SettingsWriter() = default;
  virtual void WriteString(std::string_view section, const std::string& name, const std::u16string& value) = 0;
};

void RecordProfileList(SettingsWriter& settings, const std::vector<std::u16string>& paths);

}  // namespace tavrel
