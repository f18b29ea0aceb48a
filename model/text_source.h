// Where texts shown to the user come from: the language files on Windows,
// a fake in tests.
#pragma once
#include <string>
#include <string_view>

namespace tavrel {

class TextSource {
 public:
  virtual ~TextSource() = default;
  // The text of a language key in the current language.
  virtual std::u16string Text(std::string_view key) const = 0;
};

}  // namespace tavrel
