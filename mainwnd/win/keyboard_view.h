// The keyboard picture of the main window: a skinned button on every key and
// G-key, the profile and report-rate buttons, the flip buttons with their
// arrows, the lock and bank indicators, and the rules that keep overlapping
// pictures painted in the right order.
#pragma once
#include <windows.h>

#include <array>
#include <functional>

#include "mainwnd/key_buttons.h"
#include "mainwnd/win/main_pictures.h"
#include "mainwnd/win/skinned_buttons.h"
#include "shell/skin_rect.h"
#include "shell/win/language_tables.h"
#include "skinui/win/png_button.h"

namespace tavrel {
struct ProgramState;
class CBaseDialog;
class CLightingPanel;
class WindowJobs;

// Opens the key-assignment dialog for a key; the window has none until one is set.
class KeyAssignmentOpener {
 public:
  virtual ~KeyAssignmentOpener() = default;
  virtual void OpenModal(int keySlot, int controlId, bool macroMode) = 0;
};

class CKeyboardView {
 public:
  // The keyboard's exchanges of the view (the reload on arrival, the profile
  // switch) run as jobs.
  CKeyboardView(CBaseDialog& window, ProgramState& state, const MainWindowPictures& pictures, WindowJobs& jobs);
  CKeyboardView(const CKeyboardView&) = delete;
  CKeyboardView& operator=(const CKeyboardView&) = delete;

  // Binds, places and skins the view's buttons and shows the flip state.
  // The view's buttons that wait to be painted, painted into the window's
  // drawing (see CPngButton::PaintFromParent).
  void PaintButtonsFromParent(const ParentDrawing& drawing);
  void Create();
  void SetKeyAssignmentOpener(KeyAssignmentOpener* opener) { assignmentOpener_ = opener; }
  // While the panel is shown it takes key clicks; it also learns of profile
  // and report-rate clicks and of the keyboard's arrival.
  void SetLightingPanel(CLightingPanel* panel) { lighting_ = panel; }
  // The key button that opened the assignment dialog shows its own look again.
  void RestoreKeyLook(int controlId);

  // A click on one of the view's buttons; false for any other control.
  bool OnCommand(WORD id);
  void ApplyLanguage();

  // The keyboard was read on arrival: reload the record from it, then show its
  // profile and its lighting.
  void OnKeyboardRefresh();
  // Key and G-key looks and tooltips from the active profile, after the record changed.
  void Refresh();
  // Switches the keyboard to `profile` with the store's switch, as a keyboard
  // job; then the buttons show the profile the keyboard reports, and when
  // that is not the one asked for the user is told if tellRefusal.
  void SwitchProfile(int profile, bool tellRefusal);
  // The keyboard's active profile changed, whoever switched it (the profile
  // dialog, a restore): its button is selected and the lighting panel reads
  // that profile's lighting.
  void FollowActiveProfile();
  // The current bank's G-keys: selected when their entry assigns anything, and their tooltips.
  void RefreshGKeys();
  // Tooltips of every key and G-key; the selected looks stay as they are.
  void RefreshSummaries();
  // Shows the button of an entry of the active profile's block (index = key
  // slot) as unassigned; an entry no button shows changes nothing.
  void ClearSummary(int entryIndex);
  // Clears every entry the view shows in the active profile (the other G-key
  // bank stays) and shows them unassigned. The caller marks the window modified.
  void ResetActiveProfile();
  // Look only: selects report-rate button `index` (0..3) and unselects the others.
  void ShowReportRate(int index);
  // As a click on report-rate button `index`: shown, and written to the keyboard.
  void ChooseReportRate(int index);
  // User-set frames: every key, Fn and G-key button outlined green when
  // `lit` says so, else black; removing them restores the pictures.
  void ShowKeyFrames(const std::function<bool(int controlId)>& lit);
  void RemoveKeyFrames();

 private:
  void OnKeyButton(int controlId);
  void OnProfileButton(int profile);
  void SelectProfileButton(int profile);
  // The ending of a switch to `asked`: the buttons show the profile the
  // keyboard reports (`active`, -1 when it could not be read, which leaves
  // them as they were), and the user learns when that is not the one asked for.
  void ShowSwitch(int asked, int active, bool tellRefusal);
  // Tooltips, and the selected looks when withLook, from the active profile.
  void ShowGKeySummaries(bool withLook);
  void ShowKeySummaries(bool withLook);
  void ApplyFlip();
  void ToggleFlip();
  // Reads where each arrow goes, flipped or not, and places them as the
  // flip buttons' first painting would.
  void ReadArrowPlaces();
  void PlaceArrow(bool left);
  void RepaintKeyButtons();
  void ShowBankIndicator();
  void OnButtonPainted(int controlId, bool normalPictureUsed);
  CPngButton* ButtonOf(int controlId);

  CBaseDialog& window_;
  ProgramState& state_;
  const MainWindowPictures& pictures_;
  WindowJobs& jobs_;
  KeyAssignmentOpener* assignmentOpener_ = nullptr;
  CLightingPanel* lighting_ = nullptr;
  bool framesShown_ = false;
  LanguageTextSource texts_;

  std::array<CPngButton, mainwnd::kKeyButtonCount> keyButtons_;
  std::array<CPngButton, 9> gKeyButtons_;
  SkinnedButtons namedButtons_;
  struct ArrowPlace {
    SkinRect place;
    SkinRect origin;  // of the arrow picture
  };
  std::array<std::array<ArrowPlace, 2>, 2> arrowPlaces_{};  // [left or right][not flipped or flipped]
};

}  // namespace tavrel
