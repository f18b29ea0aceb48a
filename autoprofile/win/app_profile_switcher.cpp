/*
 * Connects the foreground hook to the follower. Each window that comes to the front from another
 * process is recorded and the host is asked to decide, and DecideNow acts only on a kSwitch
 * verdict.
 */
#include "autoprofile/win/app_profile_switcher.h"

#include <utility>

#include "autoprofile/win/window_program.h"

namespace tavrel {

void CAppProfileSwitcher::SetRules(autoprofile::AppRuleSet rules) {
  const bool on = rules.enabled;
  follower_.SetRules(std::move(rules));
  if (on && !hook_.IsSet()) {
    hook_.Set([this](HWND window) { OnForeground(window); });
    // The program in front when the feature comes on counts as just come.
    if (HWND front = GetForegroundWindow()) OnForeground(front);
  } else if (!on) {
    hook_.Remove();
  }
  // The host is asked after every rules change, on or off, so new rules count for the program
  // already in front.
  host_.AskForDecision();
}

void CAppProfileSwitcher::OnForeground(HWND window) {
  if (ProcessOfWindow(window) == ownProcess_) return;
  follower_.ForegroundChanged(ProgramOfWindow(window), TitleOfWindow(window));
  host_.AskForDecision();
}

void CAppProfileSwitcher::DecideNow() {
  const autoprofile::SwitchDecision decision = follower_.Decide(host_.SwitchConditions());
  if (decision.verdict == autoprofile::Verdict::kSwitch) host_.SwitchProfile(decision.profile);
}

}  // namespace tavrel
