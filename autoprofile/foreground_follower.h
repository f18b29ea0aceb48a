// When to switch the keyboard's profile for the program in front, and to
// which. The window tells it of every other program's window that comes to
// the front and of every profile the user picks; it answers, whenever asked,
// whether a switch is due now, must wait, or is not wanted. It never fights
// the user: nothing switches while one of the program's own dialogs is open,
// while changes wait to be applied or the keyboard is absent (the switch
// waits), nor after the user picked a profile, until another program comes
// to the front.
#pragma once
#include <string>

#include "autoprofile/app_rules.h"

namespace tavrel::autoprofile {

// What the window holds at the moment of asking.
struct SwitchConditions {
  bool keyboardPresent = false;
  bool dialogOpen = false;      // any of the program's own dialogs
  bool pendingChanges = false;  // changes not applied yet
  int activeProfile = -1;       // the keyboard's, -1 while unknown
};

enum class Verdict {
  kNothing,  // no switch wanted (off, no rule, already there, the user's own choice holds)
  kWait,     // a switch is wanted but must wait for the conditions to change
  kSwitch,   // switch to `profile` now
};
struct SwitchDecision {
  Verdict verdict = Verdict::kNothing;
  int profile = kLeaveProfile;
};

class ForegroundFollower {
 public:
  // New rules count for the program already in front too.
  void SetRules(AppRuleSet rules);
  const AppRuleSet& Rules() const { return rules_; }
  // A window of another program came to the front: its executable's file
  // name and its title (either may be empty when unknown).
  void ForegroundChanged(std::u16string program, std::u16string title);
  // The user picked a profile: it holds until another program comes to the front.
  void UserChoseProfile() { userChoice_ = true; }
  // The profile the program in front asks for, or kLeaveProfile.
  int Wanted() const;
  SwitchDecision Decide(const SwitchConditions& now) const;

 private:
  AppRuleSet rules_;
  bool known_ = false;  // a program has come to the front since the start
  std::u16string program_;
  std::u16string title_;
  bool userChoice_ = false;
};

}  // namespace tavrel::autoprofile
