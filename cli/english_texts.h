// The program's English texts, for the command-line tool.
#pragma once
#include <string>
#include <string_view>

namespace tavrel::cli {

// The English language file as it is kept in the source tree (UTF-8).
const char* EnglishLanguageFile();

// The value of `key` in `section` of a language file's text, read as the
// program's language reader reads it: trimmed, and without the double quotes
// that keep a leading or trailing space. Empty when the key is missing.
std::string LanguageFileText(std::string_view file, std::string_view section, std::string_view key);

}  // namespace tavrel::cli
