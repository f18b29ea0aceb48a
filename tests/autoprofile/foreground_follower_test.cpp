/*
 * Tests ForegroundFollower, which turns the program in front and the rules into a switch decision.
 * ForegroundChanged records the program and title, SetRules replaces the rules, UserChoseProfile
 * holds the user's pick, and Decide weighs the wanted profile against the conditions and active
 * profile it is given. Decide does not consume its answer: asking again gives the same verdict.
 * The fixture sends game.exe to profile 2 and every other program to the fallback 0.
 */
#include "autoprofile/foreground_follower.h"

#include <gtest/gtest.h>

namespace tavrel::autoprofile {
namespace {

// game.exe wants profile 2, every other program profile 0.
class Follower : public testing::Test {
 protected:
  void SetUp() override {
    AppRuleSet set;
    set.enabled = true;
    set.fallback = 0;
    set.rules = {{u"game.exe", u"", 2}};
    follower_.SetRules(set);
  }
  // The fields are keyboard present, a program dialog open, changes waiting to be applied, and the
  // active profile; Ready has the keyboard present and nothing in the way.
  static SwitchConditions Ready(int active = 0) { return {true, false, false, active}; }

  ForegroundFollower follower_;
};

TEST_F(Follower, SwitchesToWhatTheProgramInFrontWants) {
  EXPECT_EQ(follower_.Decide(Ready()).verdict, Verdict::kNothing) << "nothing came to the front yet";
  follower_.ForegroundChanged(u"game.exe", u"Game");
  SwitchDecision now = follower_.Decide(Ready(0));
  EXPECT_EQ(now.verdict, Verdict::kSwitch);
  EXPECT_EQ(now.profile, 2);
  EXPECT_EQ(follower_.Decide(Ready(2)).verdict, Verdict::kNothing) << "already there";
  // An active profile of -1 never equals a wanted one, so it is switched.
  EXPECT_EQ(follower_.Decide(Ready(-1)).verdict, Verdict::kSwitch) << "an unknown active profile is switched";

  follower_.ForegroundChanged(u"notepad.exe", u"");
  now = follower_.Decide(Ready(2));
  EXPECT_EQ(now.verdict, Verdict::kSwitch);
  EXPECT_EQ(now.profile, 0) << "back to the fallback";
}

TEST_F(Follower, WaitsWhileTheWindowIsBusyOrTheKeyboardAbsent) {
  follower_.ForegroundChanged(u"game.exe", u"");
  struct Case {
    SwitchConditions now;
    const char* why;
  } cases[] = {
      {{false, false, false, 0}, "keyboard absent"},
      {{true, true, false, 0}, "a dialog of the program is open"},
      {{true, false, true, 0}, "changes wait to be applied"},
      {{true, true, true, 0}, "both"},
  };
  // Each blocked case answers kWait but still carries the wanted profile 2.
  for (const Case& c : cases) {
    const SwitchDecision now = follower_.Decide(c.now);
    EXPECT_EQ(now.verdict, Verdict::kWait) << c.why;
    EXPECT_EQ(now.profile, 2) << c.why;
  }
  // Once the changes are applied (or discarded) the waiting switch is due.
  EXPECT_EQ(follower_.Decide(Ready()).verdict, Verdict::kSwitch);
  // A dialog blocks only a needed switch; when profile 2 is already active the answer is kNothing,
  // not kWait.
  EXPECT_EQ(follower_.Decide({true, true, false, 2}).verdict, Verdict::kNothing) << "nothing to wait for";
}

TEST_F(Follower, TheUsersOwnChoiceHoldsUntilAnotherProgramComesToTheFront) {
  follower_.ForegroundChanged(u"game.exe", u"");
  follower_.UserChoseProfile();
  EXPECT_EQ(follower_.Decide(Ready(1)).verdict, Verdict::kNothing);
  // The user's choice holds across windows of the same program, compared without case, whatever
  // their titles.
  follower_.ForegroundChanged(u"GAME.EXE", u"Options");
  EXPECT_EQ(follower_.Decide(Ready(1)).verdict, Verdict::kNothing) << "another window of the same program";
  follower_.ForegroundChanged(u"notepad.exe", u"");
  EXPECT_EQ(follower_.Decide(Ready(1)).profile, 0) << "another program: the rules decide again";
  EXPECT_EQ(follower_.Decide(Ready(1)).verdict, Verdict::kSwitch);
}

TEST_F(Follower, OffOrLeaveSwitchesNothingAndNewRulesCountAtOnce) {
  follower_.ForegroundChanged(u"notepad.exe", u"");
  // The fallback is changed on a copy of the rules the follower holds, and the copy is then given
  // back with SetRules.
  AppRuleSet set = follower_.Rules();
  set.fallback = kLeaveProfile;
  follower_.SetRules(set);
  EXPECT_EQ(follower_.Decide(Ready(1)).verdict, Verdict::kNothing) << "leave the profile as it is";

  set.rules.push_back({u"notepad.exe", u"", 1});
  set.rules.push_back({u"Notepad.exe", u"", 2});
  follower_.SetRules(set);
  // The new rules count for the program already in front, without a new ForegroundChanged; of two
  // rules for Notepad.exe differing only in case, the first gives 1.
  EXPECT_EQ(follower_.Decide(Ready(0)).profile, 1) << "the new rules, first match, for the program in front";

  set.enabled = false;
  follower_.SetRules(set);
  // A disabled set gives kNothing even though a rule matches.
  EXPECT_EQ(follower_.Decide(Ready(0)).verdict, Verdict::kNothing) << "switched off";
}

}  // namespace
}  // namespace tavrel::autoprofile
