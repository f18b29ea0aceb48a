/*
 * Drives the keyboard picture of the main window. Create binds, places and skins the keys, G-keys
 * and named buttons, and ButtonOf finds any of them by control id. Clicks go to the lighting
 * panel, the assignment opener, a profile switch or the report rate; the panel and the opener are
 * optional, and each use checks them. Profile switches and the arrival read run as WindowJobs
 * jobs. Their work uses the store, and their endings update buttons on the window's thread.
 * ProgramState supplies the record, the bank and the active and panel profiles that the summaries
 * and indicators show. Buttons that overlap repaint each other through paint callbacks.
 */
#include "mainwnd/win/keyboard_view.h"

#include <memory>

#include "mainwnd/key_button_ids.h"
#include "mainwnd/key_summary.h"
#include "mainwnd/win/lighting_panel.h"
#include "mainwnd/win/window_jobs.h"
#include "model/program_state.h"
#include "profile/profile_store.h"
#include "res/resource.h"
#include "shell/win/language_tables.h"
#include "shell/win/settings_store.h"
#include "shell/win/win32_text.h"
#include "skinui/win/base_dialog.h"
#include "skinui/win/skin_geometry.h"

namespace tavrel {
namespace {

constexpr char kButtonInfo[] = "BUTTONINFO";
// The index of each entry is the profile number, 0 to 2.
constexpr int kProfileButtons[] = {IDC_PROFILE_1, IDC_PROFILE_2, IDC_PROFILE_3};
// The index of each entry is the report rate index that ShowReportRate and the lighting panel use.
constexpr int kReportRateButtons[] = {IDC_REPORT_1, IDC_REPORT_2, IDC_REPORT_3, IDC_REPORT_4};
// These are disabled while flipped, when D1 to D6 are shown over them.
constexpr int kFunctionKeysF1ToF4[] = {IDC_KEY_F1, IDC_KEY_F2, IDC_KEY_F3, IDC_KEY_F4};

// The view's buttons besides keys and G-keys, each with its skin key and the
// pictures of its five states (N normal, O over, D down, X disable). The
// arrows take their places from the flip state (PlaceArrow).
constexpr ButtonSkin kButtonSkins[] = {
    {IDC_FN, "KEY_FN", "NODNX"},
    {IDC_PROFILE_1, "FUNC_PROFILE1", "NODNX"},
    {IDC_PROFILE_2, "FUNC_PROFILE2", "NODNX"},
    {IDC_PROFILE_3, "FUNC_PROFILE3", "NODNX"},
    {IDC_SWITCH, "FUNC_SWITCH", "NODNX"},
    {IDC_REPORT_1, "FUNC_REPORT1", "NODNX"},
    {IDC_REPORT_2, "FUNC_REPORT2", "NODNX"},
    {IDC_REPORT_3, "FUNC_REPORT3", "NODNX"},
    {IDC_REPORT_4, "FUNC_REPORT4", "NODNX"},
    {IDC_FLIP_1, "FLIP_1", "NODNX"},
    {IDC_FLIP_2, "FLIP_2", "NODNX"},
    {IDC_FLIP_INDICATOR, "FLIP_0", "NNNNX"},
    {IDC_LOCK_CAPS, "LOCK_CAPS", "NNNNO"},
    {IDC_LOCK_NUM, "LOCK_NUM", "NNNNO"},
    {IDC_LOCK_SCROLL, "LOCK_SCROLL", "NNNNO"},
    {IDC_BANK_INDICATOR, "LOCK_AB", "NNNNO"},
    {IDC_MACRO, "FUNC_MACRO", "NODNN"},
    {IDC_LEFT_ARROW, nullptr, nullptr},
    {IDC_RIGHT_ARROW, nullptr, nullptr},
};

void ShowSummary(CPngButton& button, const mainwnd::KeySummary& summary, bool withLook) {
  // With withLook false, only the tooltip changes, and the selected look stays as it was.
  if (withLook) button.SetSelected(summary.selected, true);
  button.SetTooltipText(ToWide(summary.tooltip), true);
}

}  // namespace

CKeyboardView::CKeyboardView(CBaseDialog& window, ProgramState& state, const MainWindowPictures& pictures,
                             WindowJobs& jobs)
    : window_(window), state_(state), pictures_(pictures), jobs_(jobs) {}

// keyButtons_[i] belongs to kKeyButtons[i], so a match in that table gives the button at the same
// index. G-keys are found by their number, and the named buttons are searched last.
CPngButton* CKeyboardView::ButtonOf(int controlId) {
  for (size_t i = 0; i < keyButtons_.size(); ++i) {
    if (mainwnd::kKeyButtons[i].controlId == controlId) return &keyButtons_[i];
  }
  const int gKey = mainwnd::GKeyNumberOfButton(controlId);
  if (gKey >= 0) return &gKeyButtons_[gKey];
  return namedButtons_.Find(controlId);
}

void CKeyboardView::Create() {
  // Binding comes before placing, so each object controls its dialog item before it is moved and
  // skinned.
  for (size_t i = 0; i < keyButtons_.size(); ++i) window_.Bind(mainwnd::kKeyButtons[i].controlId, keyButtons_[i]);
  for (size_t i = 0; i < gKeyButtons_.size(); ++i) window_.Bind(mainwnd::kGKeyButtons[i], gKeyButtons_[i]);
  // One placement pass object spans every placement that follows in Create.
  const SkinPlacementPass placing;
  const std::wstring& skin = window_.SkinFile();
  const StatePictures keys = pictures_.Keys();
  for (size_t i = 0; i < gKeyButtons_.size(); ++i) {
    PlaceSkinnedButton(gKeyButtons_[i], keys, skin, kButtonInfo, mainwnd::GKeySkinKey(static_cast<int>(i)));
  }
  for (size_t i = 0; i < keyButtons_.size(); ++i) {
    PlaceSkinnedButton(keyButtons_[i], keys, skin, kButtonInfo, mainwnd::KeyButtonSkinKey(mainwnd::kKeyButtons[i]));
  }
  namedButtons_.Create(window_, pictures_, kButtonSkins);
  // The arrow places are read after the named buttons exist, because ReadArrowPlaces checks the
  // flip buttons and moves the arrow buttons.
  ReadArrowPlaces();

  for (int id : {IDC_BANK_INDICATOR, IDC_KEY_ENTER, IDC_FLIP_INDICATOR, IDC_FLIP_1, IDC_FLIP_2}) {
    // These buttons report their own painting, so OnButtonPainted can have the buttons lying over
    // them repaint.
    ButtonOf(id)->SetPaintCallback([this, id](bool normalPictureUsed) { OnButtonPainted(id, normalPictureUsed); });
  }
  ShowBankIndicator();
  ApplyFlip();
}

void CKeyboardView::PaintButtonsFromParent(const ParentDrawing& drawing) {
  // The indicators others lie over come first: the buttons their painting
  // invalidates are then painted in this pass rather than one by one after it.
  for (int id : {IDC_FLIP_INDICATOR, IDC_BANK_INDICATOR}) ButtonOf(id)->PaintFromParent(drawing);
  for (CPngButton& button : keyButtons_) button.PaintFromParent(drawing);
  for (CPngButton& button : gKeyButtons_) button.PaintFromParent(drawing);
  namedButtons_.PaintFromParent(drawing);
}

bool CKeyboardView::OnCommand(WORD id) {
  switch (id) {
    // The macro button acts as the macro G-key's button.
    case IDC_MACRO: OnKeyButton(mainwnd::kMacroGKeyButton); return true;
    case IDC_PROFILE_1:
    case IDC_PROFILE_2:
    // The profile ids are consecutive: IDC_PROFILE_3 gives profile 2.
    case IDC_PROFILE_3: OnProfileButton(id - IDC_PROFILE_1); return true;
    case IDC_REPORT_1: ChooseReportRate(0); return true;
    case IDC_REPORT_2:
    case IDC_REPORT_3:
    // IDC_REPORT_2 to IDC_REPORT_4 are consecutive and give indexes 1 to 3; IDC_REPORT_1 is
    // matched on its own as 0.
    case IDC_REPORT_4: ChooseReportRate(id - IDC_REPORT_2 + 1); return true;
    case IDC_FLIP_1:
    case IDC_FLIP_2: ToggleFlip(); return true;
    default: break;
  }
  // D1 to D6, and any button with a key slot in bank A, count as keys.
  if ((id >= IDC_D1 && id <= IDC_D6) || mainwnd::KeySlotOfButton(id, false) != mainwnd::kNoKeySlot) {
    OnKeyButton(id);
    return true;
  }
  return false;
}

void CKeyboardView::ApplyLanguage() {
  SetButtonCaption(*ButtonOf(IDC_PROFILE_1), "PROFILE_1");
  SetButtonCaption(*ButtonOf(IDC_PROFILE_2), "PROFILE_2");
  SetButtonCaption(*ButtonOf(IDC_PROFILE_3), "PROFILE_3");
  SetButtonCaption(*ButtonOf(IDC_MACRO), "PROFILE_MACRO");
}

void CKeyboardView::OnKeyButton(int controlId) {
  // While the lighting panel is shown a key click edits its user set; the
  // G-keys still open the assignment dialog.
  if (lighting_ && lighting_->Shown() && mainwnd::GKeyNumberOfButton(controlId) < 0) {
    lighting_->OnKeyClick(controlId);
    return;
  }
  // The slot depends on the bank the keyboard is in, so the same button can open a different entry
  // in bank B.
  const int slot = mainwnd::KeySlotOfButton(controlId, state_.mirror.BankB());
  // A button without a slot, or a view without an opener, does nothing.
  if (slot == mainwnd::kNoKeySlot || !assignmentOpener_) return;
  if (CPngButton* button = ButtonOf(controlId)) {
    const PictureSurface* n = &pictures_.Get(MainWindowPictures::kNormal);
    const PictureSurface* o = &pictures_.Get(MainWindowPictures::kOver);
    const PictureSurface* d = &pictures_.Get(MainWindowPictures::kDown);
    // The normal state takes the over picture, so the key stays lit while its dialog is open;
    // RestoreKeyLook puts the key pictures back.
    button->SetStatePicturesOnly(StatePictures{o, o, d, n, o}, true);
  }
  assignmentOpener_->OpenModal(slot, controlId, controlId == mainwnd::kMacroGKeyButton);
}

void CKeyboardView::RestoreKeyLook(int controlId) {
  if (CPngButton* button = ButtonOf(controlId)) button->SetStatePicturesOnly(pictures_.Keys(), true);
}

void CKeyboardView::OnProfileButton(int profile) {
  // The panel is told first, so clicking the active profile still moves the lighting panel to it.
  state_.panelProfile = profile;
  if (lighting_) lighting_->OnProfileButton();
  if (profile == state_.activeProfile.load()) return;
  SwitchProfile(profile, true);
}

void CKeyboardView::SwitchProfile(int profile, bool tellRefusal) {
  // -2: refused before the keyboard was asked (the store told the user why).
  auto active = std::make_shared<int>(-2);
  jobs_.Run(
      [this, profile, active] {
        if (jobs_.Store().SwitchProfile(profile) == 1) *active = jobs_.Store().GetActiveProfile();
      },
      [this, profile, active, tellRefusal] { ShowSwitch(profile, *active, tellRefusal); });
}

void CKeyboardView::ShowSwitch(int asked, int active, bool tellRefusal) {
  if (active == -2) return;
  // The lighting panel shows the profile the keyboard now uses; a click has
  // had it read the clicked one already.
  const bool panelMoves = active >= 0 && active <= 2 && active != state_.panelProfile.load();
  SelectProfileButton(active);
  if (panelMoves && lighting_) lighting_->OnProfileButton();
  RepaintKeyButtons();
  // For example, asking for 2 while the keyboard stays on 0 selects button 0 and shows the refusal
  // notice when tellRefusal is set.
  if (active != asked && tellRefusal) {
    jobs_.Notice().Show(LoadText("MAIN_PROFILE_SWITCH_REFUSED"), BoxCaption::kAppTitle);
  }
}

void CKeyboardView::FollowActiveProfile() {
  const int active = state_.activeProfile.load();
  // An active value outside 0..2, or one the panel already shows, leaves everything as it is.
  if (active < 0 || active > 2 || active == state_.panelProfile.load()) return;
  SelectProfileButton(active);
  if (lighting_) lighting_->OnProfileButton();
}

void CKeyboardView::SelectProfileButton(int profile) {
  if (profile < 0 || profile > 2) return;
  // Exactly one profile button is selected, and the panel follows it.
  for (int i = 0; i < 3; ++i) ButtonOf(kProfileButtons[i])->SetSelected(i == profile, true);
  state_.panelProfile = profile;
}

void CKeyboardView::ShowReportRate(int index) {
  // An index outside 0..3 leaves no report button selected.
  for (int i = 0; i < 4; ++i) ButtonOf(kReportRateButtons[i])->SetSelected(i == index, true);
}

// The report rate goes to the keyboard at once, as a byte of the shown
// profile's lighting record; it is no pending change.
void CKeyboardView::ChooseReportRate(int index) {
  ShowReportRate(index);
  // The lighting panel sends the rate to the keyboard.
  if (lighting_) lighting_->OnReportRate(index);
}

void CKeyboardView::ShowKeyFrames(const std::function<bool(int controlId)>& lit) {
  constexpr COLORREF kLit = RGB(0, 255, 0);
  constexpr COLORREF kDark = RGB(0, 0, 0);
  for (size_t i = 0; i < keyButtons_.size(); ++i) {
    // Each key is framed green when lit() is true for its control id and black otherwise.
    keyButtons_[i].SetKeyFrame(lit(mainwnd::kKeyButtons[i].controlId) ? kLit : kDark, true);
  }
  for (size_t i = 0; i < gKeyButtons_.size(); ++i) {
    gKeyButtons_[i].SetKeyFrame(lit(mainwnd::kGKeyButtons[i]) ? kLit : kDark, true);
  }
  ButtonOf(IDC_FN)->SetKeyFrame(lit(IDC_FN) ? kLit : kDark, true);
  framesShown_ = true;
}

void CKeyboardView::RemoveKeyFrames() {
  // Nothing is cleared when no frames were shown, which saves invalidating every key.
  if (!framesShown_) return;
  for (CPngButton& button : keyButtons_) button.SetKeyFrame(0, false);
  for (CPngButton& button : gKeyButtons_) button.SetKeyFrame(0, false);
  ButtonOf(IDC_FN)->SetKeyFrame(0, false);
  framesShown_ = false;
}

void CKeyboardView::ApplyFlip() {
  const bool flipped = ReadFlip() != 0;
  // Only the keys the flip state shows can be clicked.
  for (int id : kFunctionKeysF1ToF4) EnableWindow(window_.GetDlgItem(id), !flipped);
  for (int id = IDC_D1; id <= IDC_D6; ++id) {
    EnableWindow(window_.GetDlgItem(id), flipped);
    ShowWindow(window_.GetDlgItem(id), flipped ? SW_SHOWNA : SW_HIDE);  // they lie over F1 to F4
  }
  const PictureSurface* n = &pictures_.Get(MainWindowPictures::kNormal);
  const PictureSurface* x = &pictures_.Get(MainWindowPictures::kDisable);
  // The indicator shows its disabled picture when disabled and its normal picture otherwise.
  ButtonOf(IDC_FLIP_INDICATOR)->SetStatePicturesOnly(StatePictures{n, n, n, n, x}, true);
}

void CKeyboardView::ToggleFlip() {
  // Any nonzero stored value counts as flipped, and toggling writes 1 or 0.
  WriteFlip(ReadFlip() == 0 ? 1 : 0);
  ApplyFlip();
}

// Read once with the keys' places: a flip button places its arrow each time
// it paints. The arrows are placed here as the flip buttons' first painting
// would, so that it finds them in place.
void CKeyboardView::ReadArrowPlaces() {
  const std::wstring& skin = window_.SkinFile();
  for (const bool left : {true, false}) {
    for (const bool flipped : {false, true}) {
      const char* originKey = left ? (flipped ? "UP_ARROW_LEFT1" : "DOWN_ARROW_LEFT1")
                                   : (flipped ? "UP_ARROW_RIGHT1" : "DOWN_ARROW_RIGHT1");
      // The first index is the side, 0 left and 1 right. The second is the flip state, 0 not
      // flipped and 1 flipped. The stored rects are the arrow's place and the origin from
      // "BUTTONINFO2".
      arrowPlaces_[left ? 0 : 1][flipped ? 1 : 0] = {
          ReadSkinRect(skin, kButtonInfo, left ? "LEFT_ARROW" : "RIGHT_ARROW"),
          ReadSkinRect(skin, "BUTTONINFO2", originKey)};
    }
  }
  for (const bool left : {true, false}) {
    // Only an enabled flip button would place its arrow when it paints, so only those are placed
    // here.
    if (IsWindowEnabled(*ButtonOf(left ? IDC_FLIP_1 : IDC_FLIP_2))) PlaceArrow(left);
  }
}

void CKeyboardView::PlaceArrow(bool left) {
  // The place is chosen from the flip state at call time, so after a toggle the next painting
  // moves the arrow.
  const ArrowPlace& arrow = arrowPlaces_[left ? 0 : 1][ReadFlip() != 0 ? 1 : 0];
  PlaceArrowIndicator(*ButtonOf(left ? IDC_LEFT_ARROW : IDC_RIGHT_ARROW), pictures_.Get(MainWindowPictures::kArrow),
                      arrow.place, arrow.origin);
}

// Overlapping pictures stay in the right order: whoever paints under another
// asks the one above to paint again.
void CKeyboardView::OnButtonPainted(int controlId, bool normalPictureUsed) {
  switch (controlId) {
    case IDC_BANK_INDICATOR:
      // The G-keys lie over the bank indicator.
      for (CPngButton& gKey : gKeyButtons_) gKey.Invalidate();
      break;
    // The left arrow lies over the Enter key.
    case IDC_KEY_ENTER: ButtonOf(IDC_LEFT_ARROW)->Invalidate(); break;
    case IDC_FLIP_INDICATOR:
      // Either D1 to D6 or F1 to F4 lie over the indicator, depending on the flip state.
      if (ReadFlip() != 0) {
        for (int id = IDC_D1; id <= IDC_D6; ++id) InvalidateRect(window_.GetDlgItem(id), nullptr, TRUE);
      } else {
        for (int id : kFunctionKeysF1ToF4) ButtonOf(id)->Invalidate();
      }
      ButtonOf(IDC_KEY_F5)->Invalidate();
      ButtonOf(IDC_FLIP_1)->Invalidate();
      ButtonOf(IDC_FLIP_2)->Invalidate();
      break;
    case IDC_FLIP_1:
      // The arrow is moved only when the flip button painted its normal picture.
      if (normalPictureUsed) PlaceArrow(true);
      break;
    case IDC_FLIP_2:
      if (normalPictureUsed) PlaceArrow(false);
      break;
    default: break;
  }
}

void CKeyboardView::RepaintKeyButtons() {
  for (CPngButton& button : keyButtons_) button.Invalidate();
  for (CPngButton& button : gKeyButtons_) button.Invalidate();
}

void CKeyboardView::ShowGKeySummaries(bool withLook) {
  // The active profile and the bank are read inside the record's hold, together with the entries.
  const auto summaries = state_.record.Read([&](const ProfileRecord& record) {
    return mainwnd::SummariseGKeys(texts_, record, state_.activeProfile.load(), state_.mirror.BankB());
  });
  // The summaries come in the order of gKeyButtons_.
  for (size_t i = 0; i < gKeyButtons_.size(); ++i) ShowSummary(gKeyButtons_[i], summaries[i], withLook);
}

void CKeyboardView::ShowKeySummaries(bool withLook) {
  const auto summaries = state_.record.Read(
      [&](const ProfileRecord& record) { return mainwnd::SummariseKeys(texts_, record, state_.activeProfile.load()); });
  for (size_t i = 0; i < keyButtons_.size(); ++i) ShowSummary(keyButtons_[i], summaries[i], withLook);
}

void CKeyboardView::RefreshGKeys() {
  ShowGKeySummaries(true);
  ShowBankIndicator();
}

void CKeyboardView::RefreshSummaries() {
  ShowGKeySummaries(false);
  ShowKeySummaries(false);
}

void CKeyboardView::ClearSummary(int entryIndex) {
  // This finds the button that shows the entry in the current bank; an entry shown by no button is
  // left alone.
  const mainwnd::ShownButton shown = mainwnd::ButtonShowingEntry(entryIndex, state_.mirror.BankB());
  // A default KeyEntry stands for the cleared assignment, so the button shows what it will look
  // like once cleared.
  const KeyEntry unassigned{};
  if (shown.group == mainwnd::ShownButton::kGKey) {
    ShowSummary(gKeyButtons_[shown.index], state_.record.Read([&](const ProfileRecord& record) {
      return mainwnd::SummariseGKey(texts_, record, shown.index, unassigned);
    }),
                true);
  } else if (shown.group == mainwnd::ShownButton::kKey) {
    ShowSummary(keyButtons_[shown.index], state_.record.Read([&](const ProfileRecord& record) {
      return mainwnd::SummariseKey(texts_, record, mainwnd::kKeyButtons[shown.index].code, unassigned);
    }),
                true);
  }
}

// One hold of the record covers the clear and the new looks.
void CKeyboardView::ResetActiveProfile() {
  state_.record.Edit([&](ProfileRecord& record) {
    // Only the entries the buttons show in the active profile and current bank are reset.
    mainwnd::ResetShownEntries(record, state_.activeProfile.load(), state_.mirror.BankB());
    Refresh();
  });
}

// The bank indicator is disabled: it shows O in bank B and N in bank A.
void CKeyboardView::ShowBankIndicator() {
  const PictureSurface* n = &pictures_.Get(MainWindowPictures::kNormal);
  const PictureSurface* o = &pictures_.Get(MainWindowPictures::kOver);
  const bool bankB = state_.mirror.BankB();
  const PictureSurface* shown = bankB ? o : n;
  const PictureSurface* selected = bankB ? n : o;
  // The fifth, disabled picture is what shows, because the indicator is disabled; the other states
  // swap with the bank.
  ButtonOf(IDC_BANK_INDICATOR)->SetStatePicturesOnly(StatePictures{shown, shown, shown, shown, selected}, true);
}

void CKeyboardView::OnKeyboardRefresh() {
  jobs_.Notice().DropStale();  // what an earlier arrival found no longer holds
  // The ending selects the profile button only for an active profile from 0 to 2.
  jobs_.RunArrivalRead([this] { jobs_.Store().ReloadAtArrival(); },
                       [this] {
                         const int active = state_.activeProfile.load();
                         if (active >= 0 && active <= 2) SelectProfileButton(active);
                       });
  // The lighting panel is told right away, without waiting for the read queued above to end.
  if (lighting_) lighting_->OnKeyboardArrival();
}

void CKeyboardView::Refresh() {
  RefreshGKeys();
  ShowKeySummaries(true);
}

}  // namespace tavrel
