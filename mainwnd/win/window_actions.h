// What the main commands ask of the window they sit in: the window-wide
// actions that its buttons, menus and keys start.
#pragma once
#include <windows.h>

namespace tavrel {

class WindowActions {
 public:
  virtual ~WindowActions() = default;
  // Shows the window when a keyboard is there, else says that none is.
  virtual void Open() = 0;
  // Ends the program.
  virtual void Exit() = 0;
  virtual void OpenProfileDialog() = 0;
  // Per-application profiles: the rules dialog, and the switch on or off.
  virtual void OpenAppProfiles() = 0;
  virtual void ToggleAppProfiles() = 0;
  // The language chosen in the menu.
  virtual void ChooseLanguage(DWORD languageId) = 0;
  // The window has no changes pending any more: a profile switch that waited is due.
  virtual void AskForDecision() = 0;
};

}  // namespace tavrel
