#include "autoprofile/foreground_follower.h"

#include <utility>

namespace tavrel::autoprofile {

void ForegroundFollower::SetRules(AppRuleSet rules) { rules_ = std::move(rules); }

// Another window of the same program (a second window, a dialog of a game)
// keeps the user's choice; another program ends it.
void ForegroundFollower::ForegroundChanged(std::u16string program, std::u16string title) {
  if (!known_ || !SameName(program, program_)) userChoice_ = false;
  known_ = true;
  program_ = std::move(program);
  title_ = std::move(title);
}

int ForegroundFollower::Wanted() const { return known_ ? ProfileFor(rules_, program_, title_) : kLeaveProfile; }

SwitchDecision ForegroundFollower::Decide(const SwitchConditions& now) const {
  const int wanted = Wanted();
  if (!rules_.enabled || userChoice_ || wanted == kLeaveProfile || wanted == now.activeProfile) return {};
  if (!now.keyboardPresent || now.dialogOpen || now.pendingChanges) return {Verdict::kWait, wanted};
  return {Verdict::kSwitch, wanted};
}

}  // namespace tavrel::autoprofile
