// The profile dialog's rows, recorded in the settings store's "PROFILES"
// section ("PROFILE00" = row count, "PROFILE01".. = paths). Never read back.
#pragma once
#include <string>
#include <string_view>
#include <vector>

namespace tavrel {

class SettingsWriter {
 public:
  virtual ~SettingsWriter() = default;
  virtual void WriteString(std::string_view section, const std::string& name, const std::u16string& value) = 0;
};

void RecordProfileList(SettingsWriter& settings, const std::vector<std::u16string>& paths);

}  // namespace tavrel
