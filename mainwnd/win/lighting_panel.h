// The lighting panel in the lower part of the main window: the keyboard's
// lighting mode, brightness, speed, direction and user sets of the shown
// profile. For now it takes the panel's messages so none reaches another part.
#pragma once
#include <windows.h>

namespace tavrel {

class CLightingPanel {
 public:
  explicit CLightingPanel(HWND window) : window_(window) {}

  // Timer 1051: the keyboard changed its lighting; the timer runs once.
  void OnLightingTimer();
  // A slider (1178 brightness, 1179 speed) reports its position.
  void OnSliderMoved(WPARAM controlId, LPARAM position);
  // The panel's commands (the Fn button is the panel's while it is shown).
  bool OnCommand(WORD id);

 private:
  HWND window_;
};

}  // namespace tavrel
