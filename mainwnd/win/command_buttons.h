// The main commands' buttons: bound, placed and skinned from one table, with
// their tooltips and captions in the window's language, and the profile-name
// button's caption, which names the active profile.
#pragma once
#include <windows.h>

#include "mainwnd/win/main_pictures.h"
#include "mainwnd/win/skinned_buttons.h"
#include "skinui/win/png_button.h"

namespace tavrel {
class CBaseDialog;
class ProfileStore;

class CCommandButtons {
 public:
  CCommandButtons(CBaseDialog& window, const MainWindowPictures& pictures, const ProfileStore& store);

  void Create();
  // One of the commands' buttons; the control must be one of them.
  CPngButton& Button(int controlId) { return *buttons_.Find(controlId); }
  // The texts the window's language message changes.
  void ApplyLanguage();
  // After a language chosen in the menu: the texts the language message leaves
  // as they were (the Help tooltip, the profile-name caption's tooltip).
  void ApplyLanguageChoice();
  void RefreshProfileCaption();
  // See CPngButton::PaintFromParent.
  void PaintFromParent(const ParentDrawing& drawing) { buttons_.PaintFromParent(drawing); }

 private:
  CBaseDialog& window_;
  const MainWindowPictures& pictures_;
  const ProfileStore& store_;
  SkinnedButtons buttons_;
};

}  // namespace tavrel
