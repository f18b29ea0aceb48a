/*
 * Builds display names of keys from the language texts: a G-key is named by its bank's format and
 * its number, any other key by its descriptor's language key, with the "UNKNOWN_KEY" format and
 * the code as the fallback.
 */
#include "model/key_names.h"

#include <algorithm>

#include "model/text_format.h"

namespace tavrel {

std::u16string KeyName(const TextSource& texts, KeyCode code) {
  if (code >= kKeyFirstGKey && code <= kKeyLastGKey) {
    const int index = code - kKeyFirstGKey;
    const int perBank = kGKeyCount / 2;
    // Nine G-keys per bank: code 0x20A gives index 10, so the bank B format with number 2.
    return FormatNumber(texts.Text(index < perBank ? "GKEY_NAME_A" : "GKEY_NAME_B"), index % perBank + 1);
  }
  const char* key = DescriptorOfCode(code).languageKey;
  std::u16string name = (key && *key) ? texts.Text(key) : std::u16string();
  if (name.empty()) name = FormatNumber(texts.Text("UNKNOWN_KEY"), code);
  return name;
}

void KeyName(const TextSource& texts, KeyCode code, char16_t* buffer, size_t capacity) {
  if (!buffer || capacity == 0) return;
  const std::u16string name = KeyName(texts, code);
  const size_t length = std::min(name.size(), capacity - 1);
  std::copy_n(name.data(), length, buffer);
  buffer[length] = 0;
}

std::u16string NameOfListPosition(const TextSource& texts, uint16_t position) {
  const KeyCode code = CodeOfListPosition(position);
  // Unlike KeyName there is no fallback name, so a position no key has gives an empty text.
  if (code == 0) return {};
  const char* key = DescriptorOfCode(code).languageKey;
  return (key && *key) ? texts.Text(key) : std::u16string();
}

}  // namespace tavrel
