// Display names of keys, from the language texts.
#pragma once
#include <cstddef>
#include <string>

#include "model/key_codes.h"
#include "model/text_source.h"

namespace tavrel {

// Copies the key's name into buffer, cut to capacity - 1 characters and a zero.
// A key without a name is named by the "UNKNOWN_KEY" format with its code; a
// G-key is named with its number and bank.
void KeyName(const TextSource& texts, KeyCode code, char16_t* buffer, size_t capacity);
std::u16string KeyName(const TextSource& texts, KeyCode code);

// Name of the first key with that list position; empty when none.
std::u16string NameOfListPosition(const TextSource& texts, uint16_t position);

}  // namespace tavrel
