// Rules that choose the keyboard's on-board profile from the program in front:
// a program (its executable's file name, optionally only for windows whose
// title holds a given part) gives one of the three profiles; the first rule
// that matches decides, and a profile for every other program (or none:
// leave the profile as it is) ends the list. The rule set's stored form is a
// short text, kept whole in one settings value.
#pragma once
#include <cstddef>
#include <string>
#include <string_view>
#include <vector>

namespace tavrel::autoprofile {

// "Leave the profile as it is" in place of a profile index.
inline constexpr int kLeaveProfile = -1;
inline constexpr int kProfiles = 3;
// Bounds a stored rule set is held to (a list far longer is not a user's).
inline constexpr std::size_t kMaxRules = 100;
inline constexpr std::size_t kMaxNameLength = 259;

struct AppRule {
  std::u16string program;  // executable file name, e.g. u"game.exe"
  std::u16string title;    // a part of the window title; empty: any window of the program
  int profile = 0;         // 0 .. 2
  bool operator==(const AppRule& other) const {
    return program == other.program && title == other.title && profile == other.profile;
  }
};

struct AppRuleSet {
  bool enabled = false;
  int fallback = kLeaveProfile;  // the profile when no rule matches
  std::vector<AppRule> rules;
  bool operator==(const AppRuleSet& other) const {
    return enabled == other.enabled && fallback == other.fallback && rules == other.rules;
  }
};

// The profile the set gives the program in front (its executable's file name
// and its window title, either may be empty), or kLeaveProfile. Names and
// titles compare without regard to case (ASCII and Latin-1 letters).
int ProfileFor(const AppRuleSet& set, std::u16string_view program, std::u16string_view title);

// Case-insensitive equality, as ProfileFor compares program names.
bool SameName(std::u16string_view a, std::u16string_view b);

// The file name at the end of a path (either separator).
std::u16string ProgramFileName(std::u16string_view path);

// A file name a rule can hold: not empty, at most kMaxNameLength characters,
// no folder and no character a file name cannot have.
bool IsProgramName(std::u16string_view name);
// A title part a rule can hold: at most kMaxNameLength characters, no line breaks
// or other control characters.
bool IsTitlePart(std::u16string_view part);

// Moves rule `index` one place up (delta -1) or down (+1); false when it
// cannot move (the first up, the last down, an index outside the list).
bool MoveRule(std::vector<AppRule>& rules, std::size_t index, int delta);

// The stored form: a first line naming the format, then one "key=value" line
// each for the switch, the fallback and every rule, in order.
std::u16string FormatRuleSet(const AppRuleSet& set);

enum class StoredRules {
  kNone,     // nothing stored yet: the empty set, switched off
  kRead,     // the stored set
  kDamaged,  // unreadable: the empty set, switched off, and the user is told
};
struct ReadRules {
  StoredRules state = StoredRules::kNone;
  AppRuleSet set;
};
// Reads a stored form. Anything it cannot take whole (another format, an
// unknown line, a value out of range, a bad name, too many rules, a missing or
// repeated setting) makes the whole set damaged: no half-read set is used.
ReadRules ParseRuleSet(std::u16string_view text);

}  // namespace tavrel::autoprofile
