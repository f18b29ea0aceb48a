// The lighting panel in the lower part of the main window: the keyboard's
// lighting effect, brightness, speed, direction and user sets of the shown
// profile (the panel profile), and the report rate stored beside them. Every
// change goes to the keyboard at once and never marks the window modified; a
// change the keyboard did not take is shown to the user and the panel reads
// the keyboard again, so it never shows what the keyboard does not hold.
#pragma once
#include <windows.h>

#include <functional>
#include <map>
#include <string>

#include "mainwnd/lighting_model.h"
#include "mainwnd/win/bitmap_slider.h"
#include "mainwnd/win/skin_label.h"
#include "shell/win/win32_handles.h"

namespace tavrel {
struct ProgramState;
class CBaseDialog;
class CKeyboardView;
class WindowJobs;

class CLightingPanel {
 public:
  // The panel's reads of the keyboard and the report-rate change run as jobs.
  CLightingPanel(CBaseDialog& window, ProgramState& state, device::KeyboardCommands& commands, CKeyboardView& view,
                 WindowJobs& jobs);
  ~CLightingPanel();
  CLightingPanel(const CLightingPanel&) = delete;
  CLightingPanel& operator=(const CLightingPanel&) = delete;

  // Binds and places the controls and fills the user-set list; the panel
  // shows the defaults until the keyboard is read.
  void Create();
  // Captions from the language file's "LIGHT" section.
  void ApplyLanguage();

  // While shown, key clicks edit the selected user set.
  bool Shown() const { return shown_; }

  // Asked right behind the arrival's read of the key tables: reads and shows
  // the profile that read found in use, without waiting for the window between.
  void OnKeyboardArrival();
  // A profile button set the panel profile: read and show it, and hide the panel.
  void OnProfileButton();
  // A report-rate button (0..3) was clicked; the view shows the choice until
  // the keyboard answered. A rate the keyboard refused is read back and the
  // buttons show the keyboard's rate; the user is told once.
  void OnReportRate(int index);
  // The Default command: the panel profile's lighting as the keyboard left the
  // factory. Only while the panel is shown.
  void ResetLighting();
  // A key, D or Fn button clicked while the panel is shown.
  void OnKeyClick(int controlId);

  // kTimerLightingRefresh: the keyboard changed its lighting; the timer runs once.
  void OnLightingTimer();
  // A slider (IDC_BRIGHTNESS_SLIDER or IDC_SPEED_SLIDER) reports its position.
  void OnSliderMoved(WPARAM controlId, LPARAM position);
  // The panel's pictures and the Fn button; false for other controls.
  bool OnCommand(WORD id);
  // Notifications of the effect and user-set lists; false for others.
  bool OnControlNotify(WORD id, WORD notifyCode);

 private:
  HBITMAP Picture(const char* name);
  void ShowPicture(int controlId, const char* name);

  // Runs `read` as a keyboard job and shows what the model then holds;
  // hideFirst: the panel is hidden before it shows (a profile button).
  void ReadAndShow(std::function<void()> read, bool hideFirst = false);
  // Sets every control from the panel's state.
  void Refresh();
  void FillEffectList();
  int ShownEffect() const;
  void ShowDirection(int effect);
  void ShowTools();
  // Shows the controls of `effect` while the panel is shown, with the
  // user-set frames for the user effect; hides them all while it is hidden.
  void ShowControlsFor(int effect);
  void ShowUserSetFrames();
  void SetShown(bool shown);

  void OnEffectChosen();
  void OnUserSetChosen();
  void OnFillSet(bool lit);
  // A change the keyboard did not take: tell the user and read it again.
  // Runs a change of the model as a keyboard job; see the definition.
  void RunChange(std::function<int()> change, std::function<void()> show,
                 const char* failureKey = "LIGHT_WRITE_FAILED");

  CBaseDialog& window_;
  CKeyboardView& view_;
  WindowJobs& jobs_;
  mainwnd::LightingModel model_;
  std::wstring skinFolder_;
  // Owned here; the sliders and picture controls show them.
  std::map<std::string, GdiObject<HBITMAP>> pictures_;
  CBitmapSlider brightness_;
  CBitmapSlider speed_;
  std::map<int, CSkinLabel> labels_;
  GdiObject<HFONT> labelFont_;
  bool shown_ = false;
  // The slider positions last shown or sent to the keyboard.
  int askedBrightness_ = -1;
  int askedSpeedPosition_ = -1;
};

}  // namespace tavrel
