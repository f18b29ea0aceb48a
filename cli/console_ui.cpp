/*
 * Supplies the command-line tool's texts and its message sink. LanguageFileText scans a language
 * file line by line for a key inside one bracketed section. ConsoleTexts reads the English file's
 * TEXT section through it and converts the value to UTF-16. ConsoleUi keeps each shown message as
 * UTF-8 so the tool can print it later.
 */
#include "cli/console_ui.h"

#include <algorithm>

#include "cli/english_texts.h"
#include "model/text_format.h"

namespace tavrel::cli {
namespace {

// Strips spaces, tabs and carriage returns at both ends; an all-blank line gives an empty view.
std::string_view Trimmed(std::string_view text) {
  const size_t first = text.find_first_not_of(" \t\r");
  if (first == std::string_view::npos) return {};
  return text.substr(first, text.find_last_not_of(" \t\r") - first + 1);
}

}  // namespace

std::string LanguageFileText(std::string_view file, std::string_view section, std::string_view key) {
  bool inSection = false;
  for (size_t start = 0; start < file.size();) {
    // A last line without a newline ends at the file's size, and start then passes the size, which
    // ends the loop.
    const size_t end = std::min(file.find('\n', start), file.size());
    const std::string_view line = Trimmed(file.substr(start, end - start));
    start = end + 1;
    if (!line.empty() && line.front() == '[') {
      // Any header line switches sections, so keys are matched only until the next header.
      inSection = line == "[" + std::string(section) + "]";
      continue;
    }
    const size_t equals = line.find('=');
    // Only the first matching key in the section counts.
    if (!inSection || equals == std::string_view::npos || Trimmed(line.substr(0, equals)) != key) continue;
    std::string_view value = Trimmed(line.substr(equals + 1));
    // Example: the line `Save = " ok "` yields " ok " with its spaces kept.
    if (value.size() >= 2 && value.front() == '"' && value.back() == '"') value = value.substr(1, value.size() - 2);
    return std::string(value);
  }
  return {};
}

std::u16string ConsoleTexts::Text(std::string_view key) const {
  const std::string text = LanguageFileText(EnglishLanguageFile(), "TEXT", key);
  // A missing or empty value falls back to the key itself, so an untranslated text still shows
  // something.
  return Utf16FromUtf8(text.empty() ? std::string(key) : text);
}

void ConsoleUi::ShowMessage(std::string_view, const std::u16string& text) { messages_.push_back(Utf8FromUtf16(text)); }

}  // namespace tavrel::cli
