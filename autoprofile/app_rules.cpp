/*
 * Matches, checks, reorders and stores the automatic profile rules. ProfileFor walks the rules in
 * order and returns the profile of the first rule whose program name equals the given one and
 * whose title part occurs in the window title; when none matches it returns the set's fallback.
 * FormatRuleSet writes the text form that ParseRuleSet reads back. The parser checks each rule
 * line with the same IsProgramName and IsTitlePart tests, and it drops the whole set at the first
 * line it cannot take.
 */
#include "autoprofile/app_rules.h"

#include <algorithm>

namespace tavrel::autoprofile {
namespace {

// This is the format marker, and the parser refuses any text whose first line differs from it.
constexpr std::u16string_view kFormatLine = u"TavrelAppRules 1";
constexpr std::u16string_view kEnabledKey = u"enabled=";
constexpr std::u16string_view kFallbackKey = u"fallback=";
constexpr std::u16string_view kRuleKey = u"rule=";

// File names are compared as the file system does for the letters users
// type in them: ASCII and Latin-1 capitals fold to small letters.
char16_t Folded(char16_t c) {
  if (c >= u'A' && c <= u'Z') return static_cast<char16_t>(c + 32);
  // Latin-1 capitals run from 0xC0 to 0xDE, leaving out 0xD7, the multiplication sign. Each small
  // letter lies 32 above its capital, so 0xC4 folds to 0xE4.
  if (c >= 0xC0 && c <= 0xDE && c != 0xD7) return static_cast<char16_t>(c + 32);
  return c;
}

bool Contains(std::u16string_view text, std::u16string_view part) {
  // This check is needed because for an empty text std::search returns begin, which equals end, so
  // without it an empty part would fail to match an empty title.
  if (part.empty()) return true;
  const auto found = std::search(text.begin(), text.end(), part.begin(), part.end(),
                                 [](char16_t a, char16_t b) { return Folded(a) == Folded(b); });
  return found != text.end();
}

bool StartsWith(std::u16string_view text, std::u16string_view prefix) {
  return text.substr(0, prefix.size()) == prefix;
}

// "-1" or a single digit 0..2; false for anything else.
bool ReadProfile(std::u16string_view text, bool leaveAllowed, int& profile) {
  if (leaveAllowed && text == u"-1") {
    profile = kLeaveProfile;
    return true;
  }
  // Only one character from '0' to '0'+kProfiles-1 is taken. With three profiles, "2" gives 2,
  // while "3" or "02" is refused.
  if (text.size() != 1 || text[0] < u'0' || text[0] >= u'0' + kProfiles) return false;
  profile = text[0] - u'0';
  return true;
}

bool ReadRule(std::u16string_view value, AppRule& rule) {
  // The value is profile|program|title. The title is everything after the second bar, so it may
  // hold bars itself: "1|game.exe|a|b" gives the title "a|b".
  const auto first = value.find(u'|');
  if (first == std::u16string_view::npos) return false;
  const auto second = value.find(u'|', first + 1);
  if (second == std::u16string_view::npos) return false;
  rule.program = std::u16string(value.substr(first + 1, second - first - 1));
  rule.title = std::u16string(value.substr(second + 1));
  // Leave (-1) is refused here, so every stored rule names a real profile.
  return ReadProfile(value.substr(0, first), false, rule.profile) && IsProgramName(rule.program) &&
         IsTitlePart(rule.title);
}

std::u16string ProfileText(int profile) {
  return profile == kLeaveProfile ? u"-1" : std::u16string(1, static_cast<char16_t>(u'0' + profile));
}

}  // namespace

bool SameName(std::u16string_view a, std::u16string_view b) {
  return a.size() == b.size() &&
         std::equal(a.begin(), a.end(), b.begin(), [](char16_t x, char16_t y) { return Folded(x) == Folded(y); });
}

int ProfileFor(const AppRuleSet& set, std::u16string_view program, std::u16string_view title) {
  for (const AppRule& rule : set.rules) {
    // The first match wins, so the order of the list is its priority order.
    if (SameName(rule.program, program) && Contains(title, rule.title)) return rule.profile;
  }
  return set.fallback;
}

std::u16string ProgramFileName(std::u16string_view path) {
  const auto cut = path.find_last_of(u"\\/");
  return std::u16string(cut == std::u16string_view::npos ? path : path.substr(cut + 1));
}

bool IsProgramName(std::u16string_view name) {
  if (name.empty() || name.size() > kMaxNameLength) return false;
  return std::none_of(name.begin(), name.end(), [](char16_t c) {
    return c < 0x20 || std::u16string_view(u"\\/:*?\"<>|").find(c) != std::u16string_view::npos;
  });
}

bool IsTitlePart(std::u16string_view part) {
  return part.size() <= kMaxNameLength &&
         std::none_of(part.begin(), part.end(), [](char16_t c) { return c < 0x20 || c == 0x7F; });
}

bool MoveRule(std::vector<AppRule>& rules, std::size_t index, int delta) {
  if (index >= rules.size() || (delta != -1 && delta != 1)) return false;
  // After these checks, index+delta stays inside the list. Index 0 with delta -1 returns false
  // here before the size_t could wrap.
  if ((delta < 0 && index == 0) || (delta > 0 && index + 1 == rules.size())) return false;
  std::swap(rules[index], rules[index + delta]);
  return true;
}

std::u16string FormatRuleSet(const AppRuleSet& set) {
  std::u16string text(kFormatLine);
  text += u"\n";
  text += kEnabledKey;
  text += set.enabled ? u"1\n" : u"0\n";
  text += kFallbackKey;
  text += ProfileText(set.fallback) + u"\n";
  for (const AppRule& rule : set.rules) {
    text += kRuleKey;
    text += ProfileText(rule.profile) + u"|" + rule.program + u"|" + rule.title + u"\n";
  }
  return text;
}

ReadRules ParseRuleSet(std::u16string_view text) {
  // Empty text means nothing is stored yet: the default state kNone with an empty, switched-off
  // set.
  if (text.empty()) return {};
  ReadRules damaged{StoredRules::kDamaged, {}};
  AppRuleSet set;
  bool formatSeen = false, enabledSeen = false, fallbackSeen = false;
  std::size_t start = 0;
  // Using <= also visits the piece after the last newline. For text that ends in a newline this
  // piece is empty and is skipped as a blank line.
  while (start <= text.size()) {
    auto end = text.find(u'\n', start);
    if (end == std::u16string_view::npos) end = text.size();
    std::u16string_view line = text.substr(start, end - start);
    start = end + 1;
    // Lines that end in CR LF are read the same as lines that end in LF.
    if (!line.empty() && line.back() == u'\r') line.remove_suffix(1);
    if (!formatSeen) {
      // The format line must come first, and blank lines are allowed only after it.
      if (line != kFormatLine) return damaged;
      formatSeen = true;
    } else if (line.empty()) {
      continue;
    } else if (StartsWith(line, kEnabledKey)) {
      const std::u16string_view value = line.substr(kEnabledKey.size());
      if (enabledSeen || (value != u"0" && value != u"1")) return damaged;
      enabledSeen = true;
      set.enabled = value == u"1";
    } else if (StartsWith(line, kFallbackKey)) {
      if (fallbackSeen || !ReadProfile(line.substr(kFallbackKey.size()), true, set.fallback)) return damaged;
      fallbackSeen = true;
    } else if (StartsWith(line, kRuleKey)) {
      AppRule rule;
      // A rule beyond kMaxRules marks the whole set damaged rather than being dropped.
      if (set.rules.size() >= kMaxRules || !ReadRule(line.substr(kRuleKey.size()), rule)) return damaged;
      set.rules.push_back(std::move(rule));
    } else {
      return damaged;
    }
  }
  // Rules are optional, but the enabled and fallback settings must each appear exactly once, in
  // any order among the rules.
  if (!enabledSeen || !fallbackSeen) return damaged;
  return {StoredRules::kRead, std::move(set)};
}

}  // namespace tavrel::autoprofile
