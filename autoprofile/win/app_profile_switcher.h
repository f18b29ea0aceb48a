// The keyboard follows the program in front: the foreground hook tells the
// follower of every other program's window that comes to the front, and the
// host (the main window) is asked to switch when the follower says a switch
// is due. The host decides when to ask again: after the keyboard jobs are
// done, and whenever a condition that made a switch wait has changed.
#pragma once
#include <windows.h>

#include "autoprofile/foreground_follower.h"
#include "autoprofile/win/foreground_hook.h"

namespace tavrel {

class CAppProfileSwitcher {
 public:
  class Host {
   public:
    virtual ~Host() = default;
    virtual autoprofile::SwitchConditions SwitchConditions() = 0;
    // Call DecideNow once the keyboard jobs asked for so far are done (at
    // once when none are): a decision then sees the profile they left.
    virtual void AskForDecision() = 0;
    // The keyboard's profile switch (one settings write), as a keyboard job.
    virtual void SwitchProfile(int profile) = 0;
  };

  // Windows of process `ownProcess` (the program's own) never count as the
  // program in front: bringing the program's window up changes nothing.
  CAppProfileSwitcher(Host& host, DWORD ownProcess) : host_(host), ownProcess_(ownProcess) {}

  // The rules in use. Switched on, the hook is set (and the program in front
  // now counts); switched off, it is removed.
  void SetRules(autoprofile::AppRuleSet rules);
  const autoprofile::AppRuleSet& Rules() const { return follower_.Rules(); }
  bool Listening() const { return hook_.IsSet(); }
  // A profile the user picked holds until another program comes to the front.
  void UserChoseProfile() { follower_.UserChoseProfile(); }
  // Switches when the follower says a switch is due now.
  void DecideNow();

 private:
  void OnForeground(HWND window);

  Host& host_;
  const DWORD ownProcess_;
  autoprofile::ForegroundFollower follower_;
  CForegroundHook hook_;
};

}  // namespace tavrel
