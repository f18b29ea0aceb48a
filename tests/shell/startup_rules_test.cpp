/*
 * Checks how ClassifyArgument sorts command-line arguments into switches, and the names
 * NamedEventName gives the numbered named events.
 */
#include "shell/startup_rules.h"

#include <gtest/gtest.h>

namespace tavrel::startup {
namespace {

TEST(StartupRules, SwitchesMatchInAnyCase) {
  // Matching ignores case but needs the leading slash and the whole word, so "/Star", "/Kill2" and
  // "-start" are Other.
  const std::pair<std::u16string, Switch> cases[] = {
      {u"/Kill", Switch::Kill},   {u"/KILL", Switch::Kill},   {u"/kIlL", Switch::Kill},  {u"/Start", Switch::Start},
      {u"/start", Switch::Start}, {u"/STARt", Switch::Start}, {u"Kill", Switch::Other},  {u"/Kill2", Switch::Other},
      {u"-start", Switch::Other}, {u"", Switch::Other},       {u"/Star", Switch::Other},
  };
  for (const auto& [argument, expected] : cases) {
    EXPECT_EQ(ClassifyArgument(argument), expected);
  }
}

TEST(StartupRules, NamedEventsAreNumberedFromOneToTwoHundredEight) {
  // Numbers below 10 get a leading zero, and 208 keeps all three digits.
  EXPECT_EQ(NamedEventName(1), u"Tavrel_Event_Main_01");
  EXPECT_EQ(NamedEventName(99), u"Tavrel_Event_Main_99");
  EXPECT_EQ(NamedEventName(208), u"Tavrel_Event_Main_208");
}

}  // namespace
}  // namespace tavrel::startup
