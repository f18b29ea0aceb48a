// A language table for tests: a few keys, everything else empty.
#pragma once
#include <map>
#include <string>

#include "model/text_source.h"

namespace tavrel::test {

class FakeTexts : public TextSource {
 public:
  std::map<std::string, std::u16string, std::less<>> texts;
  std::u16string Text(std::string_view key) const override {
    auto it = texts.find(key);
    return it == texts.end() ? std::u16string() : it->second;
  }
};

}  // namespace tavrel::test
