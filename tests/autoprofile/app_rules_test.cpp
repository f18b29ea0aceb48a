/*
 * Tests the per-program profile rules: how a program name and window title choose a profile, which
 * program names and title parts are accepted, how reordering changes the first match, and how the
 * stored text reads back whole or is refused whole. Rules() gives each test the same starting set
 * of four rules with fallback profile 0.
 */
#include "autoprofile/app_rules.h"

#include <gtest/gtest.h>

namespace tavrel::autoprofile {
namespace {

AppRuleSet Rules() {
  AppRuleSet set;
  set.enabled = true;
  set.fallback = 0;
  // Order matters here: the game.exe rule with title part Editor comes before the title-less
  // Game.exe rule. The café rule checks accented case folding, and tool.exe names profile 0, the
  // fallback's own profile.
  set.rules = {{u"game.exe", u"Editor", 2}, {u"Game.exe", u"", 1}, {u"café.exe", u"", 2}, {u"tool.exe", u"", 0}};
  return set;
}

// Matching walks the rules in order. For game.exe with title The Game, the first rule needs Editor
// in the title and fails, so the case-blind match on Game.exe gives 1. Level Editor - map1 holds
// Editor, so the first rule gives 2. A near name such as game.ex matches nothing and gets the
// fallback.
TEST(AppRules, FirstMatchingRuleDecidesElseTheFallback) {
  struct Case {
    const char16_t* program;
    const char16_t* title;
    int profile;
    const char* why;
  } cases[] = {
      {u"game.exe", u"Level Editor - map1", 2, "the title part matches: the first rule"},
      {u"game.exe", u"The Game", 1, "the title part is missing: the next rule for the program"},
      {u"GAME.EXE", u"level EDITOR", 2, "program and title compare without case"},
      {u"game.exe", u"", 1, "a window without a title skips rules that need one"},
      {u"CAFÉ.EXE", u"", 2, "Latin-1 letters fold too"},
      {u"tool.exe", u"x", 0, "a rule may name the fallback's profile"},
      {u"notepad.exe", u"game.exe", 0, "no rule: the fallback"},
      {u"game.ex", u"", 0, "names compare whole"},
      {u"", u"", 0, "an unknown program gets the fallback"},
  };
  const AppRuleSet set = Rules();
  for (const Case& c : cases) EXPECT_EQ(ProfileFor(set, c.program, c.title), c.profile) << c.why;

  // When the fallback is kLeaveProfile, no match returns kLeaveProfile instead of a profile
  // number, and a default-made set gives the same.
  AppRuleSet leave = set;
  leave.fallback = kLeaveProfile;
  EXPECT_EQ(ProfileFor(leave, u"notepad.exe", u""), kLeaveProfile);
  EXPECT_EQ(ProfileFor(AppRuleSet{}, u"game.exe", u""), kLeaveProfile) << "no rules at all";
}

TEST(AppRules, ProgramNamesAndTitleParts) {
  // ProgramFileName keeps what follows the last backslash or slash.
  EXPECT_EQ(ProgramFileName(u"C:\\Games\\Game.EXE"), u"Game.EXE");
  EXPECT_EQ(ProgramFileName(u"/opt/x/tool.exe"), u"tool.exe");
  EXPECT_EQ(ProgramFileName(u"plain.exe"), u"plain.exe");
  EXPECT_TRUE(IsProgramName(u"game.exe"));
  EXPECT_TRUE(IsProgramName(u"jogo de corrida.exe"));
  // Refused program names: empty, holding a path separator, a bar, a question mark or a tab, or
  // longer than kMaxNameLength.
  for (const char16_t* bad : {u"", u"C:\\game.exe", u"a/b.exe", u"a|b.exe", u"game?.exe", u"a\tb.exe"}) {
    EXPECT_FALSE(IsProgramName(bad)) << "refused";
  }
  EXPECT_FALSE(IsProgramName(std::u16string(kMaxNameLength + 1, u'a')));
  // A title part may be empty or hold bars, but not a line break or more than kMaxNameLength
  // characters.
  EXPECT_TRUE(IsTitlePart(u""));
  EXPECT_TRUE(IsTitlePart(u"a | b"));
  EXPECT_FALSE(IsTitlePart(u"two\nlines"));
  EXPECT_FALSE(IsTitlePart(std::u16string(kMaxNameLength + 1, u'a')));
}

TEST(AppRules, MovingARuleChangesWhichMatchesFirst) {
  AppRuleSet set = Rules();
  EXPECT_EQ(ProfileFor(set, u"game.exe", u"Editor"), 2);
  // Moving rule 1 up puts the title-less Game.exe rule first, so it now wins for game.exe with
  // title Editor and gives 1.
  ASSERT_TRUE(MoveRule(set.rules, 1, -1));
  EXPECT_EQ(ProfileFor(set, u"game.exe", u"Editor"), 1) << "the rule without a title part now comes first";
  EXPECT_FALSE(MoveRule(set.rules, 0, -1)) << "the first cannot go up";
  EXPECT_FALSE(MoveRule(set.rules, set.rules.size() - 1, 1)) << "the last cannot go down";
  // An index past the end is refused like a move past either end.
  EXPECT_FALSE(MoveRule(set.rules, set.rules.size(), -1));
  ASSERT_TRUE(MoveRule(set.rules, 0, 1));
  EXPECT_EQ(set, Rules()) << "down undoes up";
}

TEST(AppRules, StoredFormReadsBackWhole) {
  AppRuleSet set = Rules();
  // A title with bars and a trailing space must come back exactly, so the stored form cannot split
  // on every bar.
  set.rules.push_back({u"x.exe", u"title | with bars and spaces ", 1});
  const ReadRules read = ParseRuleSet(FormatRuleSet(set));
  EXPECT_EQ(read.state, StoredRules::kRead);
  EXPECT_EQ(read.set, set);

  AppRuleSet off;
  EXPECT_EQ(ParseRuleSet(FormatRuleSet(off)).set, off);
  EXPECT_EQ(ParseRuleSet(u"").state, StoredRules::kNone) << "nothing stored yet";
  // A file edited by hand on Windows has CR LF line ends and may have blank lines.
  const ReadRules edited = ParseRuleSet(u"TavrelAppRules 1\r\nenabled=1\r\n\r\nfallback=2\r\nrule=0|a.exe|\r\n");
  ASSERT_EQ(edited.state, StoredRules::kRead);
  EXPECT_EQ(edited.set.fallback, 2);
  ASSERT_EQ(edited.set.rules.size(), 1u);
  EXPECT_EQ(edited.set.rules[0], (AppRule{u"a.exe", u"", 0}));
}

TEST(AppRules, DamagedStoredFormIsRefusedWhole) {
  const std::u16string head = u"TavrelAppRules 1\nenabled=1\nfallback=-1\n";
  std::u16string tooMany = head;
  // Loops kMaxRules + 1 times, one rule more than the limit.
  for (std::size_t i = 0; i <= kMaxRules; ++i) tooMany += u"rule=1|a.exe|\n";
  const std::u16string damaged[] = {
      u"TavrelAppRules 2\nenabled=1\nfallback=-1\n",  // another format
      u"enabled=1\nfallback=-1\n",                    // no format line
      u"TavrelAppRules 1\nenabled=1\n",               // fallback missing
      u"TavrelAppRules 1\nfallback=0\n",              // switch missing
      head + u"enabled=0\n",                          // a setting twice
      u"TavrelAppRules 1\nenabled=yes\nfallback=0\n",
      u"TavrelAppRules 1\nenabled=1\nfallback=3\n",
      head + u"rule=3|a.exe|\n",      // no such profile
      head + u"rule=-1|a.exe|\n",     // a rule must name a profile
      head + u"rule=1|C:\\a.exe|\n",  // a path, not a file name
      head + u"rule=1||\n",           // no program
      head + u"rule=1|a.exe\n",       // the title field missing
      head + u"rule=1|a.exe|\x01\n",  // a control character
      head + u"color=red\n",          // an unknown line
      tooMany,
  };
  // Every damaged text gives kDamaged with an empty default set, never a partial one. fallback=-1
  // in the head is accepted, yet a rule's -1 and a fallback of 3 are refused.
  for (const std::u16string& text : damaged) {
    const ReadRules read = ParseRuleSet(text);
    EXPECT_EQ(read.state, StoredRules::kDamaged) << std::string(text.begin(), text.end());
    EXPECT_EQ(read.set, AppRuleSet{}) << "nothing of a damaged set is used";
  }
}

}  // namespace
}  // namespace tavrel::autoprofile
