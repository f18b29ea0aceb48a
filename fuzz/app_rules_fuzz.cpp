// The stored per-application rules, read from any text (the bytes as
// little-endian UTF-16 units): a set that is read writes back to a text that
// reads as the same set, and a damaged one yields nothing of itself.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>

#include "autoprofile/app_rules.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  using namespace tavrel::autoprofile;
  std::u16string text(size / 2, u'\0');
  for (size_t i = 0; i < text.size(); ++i) text[i] = static_cast<char16_t>(data[2 * i] | data[2 * i + 1] << 8);
  const ReadRules read = ParseRuleSet(text);
  if (read.state != StoredRules::kRead) {
    if (!(read.set == AppRuleSet{})) std::abort();
    return 0;
  }
  if (read.set.rules.size() > kMaxRules) std::abort();
  const ReadRules again = ParseRuleSet(FormatRuleSet(read.set));
  if (again.state != StoredRules::kRead || !(again.set == read.set)) std::abort();
  for (const AppRule& rule : read.set.rules) {
    if (ProfileFor(read.set, rule.program, rule.title) < 0) std::abort();  // a rule always matches its own program
  }
  return 0;
}
