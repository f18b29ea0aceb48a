// The keyboard picture: placing the buttons, clicks on keys, profiles and
// report rates, flip and arrows, the G-key bank and the repaint rules.
#include <windows.h>

#include <commctrl.h>

#include "device/device_link.h"
#include "mainwnd/main_window.h"
#include "model/program_state.h"
#include "profile/profile_store.h"
#include "res/resource.h"
#include "shell/language_tables.h"
#include "shell/settings_store.h"
#include "shell/skin_geometry.h"

namespace tavrel {
namespace {

// Skin section from which every button's position is read.
constexpr char kButtonInfo[] = "BUTTONINFO";
constexpr int kProfileButtons[] = {IDC_PROFILE_1, IDC_PROFILE_2, IDC_PROFILE_3};
constexpr int kReportRateButtons[] = {IDC_REPORT_1, IDC_REPORT_2, IDC_REPORT_3, IDC_REPORT_4};
// These four key controls are disabled while the flip is on, and IDC_D1..IDC_D6 are enabled in
// their place; see ApplyFlip.
constexpr int kFunctionKeysF1ToF4[] = {1010, 1011, 1012, 1013};
constexpr int kFunctionKeyF5 = 1014;
// Painting this key asks the left arrow to repaint, because the arrow lies over it.
constexpr int kEnterKey = 1070;
// Byte offset of the report rate within one profile's lighting record. Profile 1 writes at
// kLightingRecordBytes + 15.
constexpr int kReportRateOffset = 15;

// Caption colours of the buttons that show text: normal, hover, pressed,
// disabled, selected.
constexpr COLORREF kCaptionColours[5] = {0xFFFFFF, 0x0082FF, 0x049BFF, 0xFFFFFF, 0xFF6400};

// The skinned buttons besides keys and G-keys, each with its skin key and the
// surfaces of its five states (N normal, O over, D down, X disable).
struct ButtonSkin {
  int controlId;
  const char* skinKey;
  // Five letters in StatePictures order: normal, hover, pressed, disabled, selected. PicturesOf
  // maps any letter other than O, D or X to surface 0.
  const char* states;
};
// BindButtons creates otherButtons_ in this order. Entries without a skin key are bound but not
// placed by PlaceButtons.
constexpr ButtonSkin kButtonSkins[] = {
    {IDC_FN, "KEY_FN", "NODNX"},
    {IDC_PROFILE_1, "FUNC_PROFILE1", "NODNX"},
    {IDC_PROFILE_2, "FUNC_PROFILE2", "NODNX"},
    {IDC_PROFILE_3, "FUNC_PROFILE3", "NODNX"},
    {IDC_RESET, "FUNC_DEFAULT", "NODNX"},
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
    {IDC_PROFILE_NAME, "FUNC_PROFILES", "NODNN"},
    {IDC_MACRO, "FUNC_MACRO", "NODNN"},
    {IDOK, "CONTROL_OK", "NODNN"},
    {IDCANCEL, "CONTROL_CANCEL", "NODNN"},
    {IDC_HELP_BUTTON, "CONTROL_HELP", "NODNN"},
    {IDC_MINIMIZE, "CONTROL_MINIMIZE", "NODNN"},
    {IDC_CLOSE, "CONTROL_CLOSE", "NODNN"},
    {IDC_MENU, "CONTROL_MENU", "NODNN"},
    {IDC_APPLY, "CONTROL2_APPLY", "NODXN"},
    {IDC_LOGO, "HOLBRY_LINK", "NOXNN"},
    {IDC_WEB_1, "FACEBOOK_LINK", "NOXNN"},
    {IDC_WEB_2, "TWITTER_LINK", "NOXNN"},
    {IDC_VERSION, "HOLBRY_VER", "NNNNN"},
    {IDC_LEFT_ARROW, nullptr, nullptr},   // placed when the flip buttons paint
    {IDC_RIGHT_ARROW, nullptr, nullptr},
};

}  // namespace

// Key and G-key buttons share these pictures: disabled reuses the normal surface, and selected
// shows surface 3.
StatePictures CTavrelDlg::KeyPictures() const {
  return StatePictures{&surfaces_[0], &surfaces_[1], &surfaces_[2], &surfaces_[0], &surfaces_[3]};
}

// Reads exactly five letters, so states must hold at least five characters. For example, "NOXNN"
// gives surfaces 0, 1, 3, 0, 0.
static StatePictures PicturesOf(const std::array<PictureSurface, 11>& surfaces, const char* states) {
  auto pick = [&](char c) -> const PictureSurface* {
    switch (c) {
      case 'O': return &surfaces[1];
      case 'D': return &surfaces[2];
      case 'X': return &surfaces[3];
      default: return &surfaces[0];
    }
  };
  return StatePictures{pick(states[0]), pick(states[1]), pick(states[2]), pick(states[3]), pick(states[4])};
}

// Linear search, in this order: key buttons, G-keys, then the other buttons. It gives nullptr for
// an unbound id, and many callers dereference the result directly, so those ids must appear in one
// of the tables.
CPngButton* CTavrelDlg::ButtonOf(int controlId) {
  for (size_t i = 0; i < keyButtons_.size(); ++i) {
    if (mainwnd::kKeyButtons[i].controlId == controlId) return &keyButtons_[i];
  }
  const int gKey = mainwnd::GKeyNumberOfButton(controlId);
  if (gKey >= 0) return &gKeyButtons_[gKey];
  for (auto& named : otherButtons_) {
    if (named->controlId == controlId) return &named->button;
  }
  return nullptr;
}

// Each NamedButton lives on the heap, so its button keeps its address when otherButtons_
// reallocates. ButtonOf finds the other buttons only after this has run.
void CTavrelDlg::BindButtons() {
  // keyButtons_[i] belongs to kKeyButtons[i], the same pairing ButtonOf and the summaries rely on.
  for (size_t i = 0; i < keyButtons_.size(); ++i) Bind(mainwnd::kKeyButtons[i].controlId, keyButtons_[i]);
  for (size_t i = 0; i < gKeyButtons_.size(); ++i) Bind(mainwnd::kGKeyButtons[i], gKeyButtons_[i]);
  for (const ButtonSkin& skin : kButtonSkins) {
    auto named = std::make_unique<NamedButton>();
    named->controlId = skin.controlId;
    named->skinKey = skin.skinKey;
    Bind(skin.controlId, named->button);
    otherButtons_.push_back(std::move(named));
  }
}

// Must follow BindButtons, since every skinned entry is reached through a dereferenced ButtonOf.
void CTavrelDlg::PlaceButtons() {
  const std::wstring& skin = SkinFile();
  const StatePictures keys = KeyPictures();
  for (size_t i = 0; i < gKeyButtons_.size(); ++i) {
    PlaceSkinnedButton(gKeyButtons_[i], keys, skin, kButtonInfo, mainwnd::GKeySkinKey(static_cast<int>(i)));
  }
  for (size_t i = 0; i < keyButtons_.size(); ++i) {
    PlaceSkinnedButton(keyButtons_[i], keys, skin, kButtonInfo, mainwnd::KeyButtonSkinKey(mainwnd::kKeyButtons[i]));
  }
  for (const ButtonSkin& entry : kButtonSkins) {
    // The arrows have no skin key; PlaceArrow positions them when the flip buttons paint.
    if (!entry.skinKey) continue;
    PlaceSkinnedButton(*ButtonOf(entry.controlId), PicturesOf(surfaces_, entry.states), skin, kButtonInfo,
                       entry.skinKey);
  }

  // Web addresses of the logo and the two web buttons.
  const CIniFile& reader = SkinReader();
  struct Link {
    int id;
    const wchar_t* key;
    const wchar_t* fallback;
  };
  const Link links[] = {{IDC_LOGO, L"Link", L"https://tavrel.example.com/"},
                        {IDC_WEB_1, L"Facebook_Link", L"https://tavrel.example.com/community"},
                        {IDC_WEB_2, L"Twitter_Link", L"https://tavrel.example.com/news"}};
  for (const Link& link : links) {
    // Reads the address from the skin's SCREEN section. When the value is missing, the built-in
    // fallback becomes the tooltip.
    auto address = reader.Read(L"SCREEN", link.key, link.fallback);
    ButtonOf(link.id)->SetTooltipText(address ? *address : link.fallback, true);
  }
  ButtonOf(IDC_HELP_BUTTON)->SetTooltipText(LoadText("MAIN_HELP_PROMPT"), true);
  ButtonOf(IDC_CLOSE)->SetTooltipText(LoadText("MAIN_CLOSE_PROMPT"), true);
  ButtonOf(IDC_MINIMIZE)->SetTooltipText(LoadText("MAIN_MINIMIZE_PROMPT"), true);
  ButtonOf(IDC_MENU)->SetTooltipText(LoadText("MAIN_MENU_PROMPT"), true);

  CPngButton& profileName = *ButtonOf(IDC_PROFILE_NAME);
  profileName.SetTextStyle(true, 10, L"Arial Unicode MS", kCaptionColours, DT_BOTTOM | DT_SINGLELINE);
  profileName.SetTextRotation(268, true);
  CPngButton& version = *ButtonOf(IDC_VERSION);
  SetWindowTextW(version, L"");
  version.SetTextStyle(true, 8, L"Verdana Unicode MS", kCaptionColours, DT_VCENTER | DT_SINGLELINE);
  version.Enable(false);

  // These five buttons lie under other pictures; OnButtonPainted repaints whatever sits over them.
  for (int id : {IDC_BANK_INDICATOR, kEnterKey, IDC_FLIP_INDICATOR, IDC_FLIP_1, IDC_FLIP_2}) {
    ButtonOf(id)->SetPaintCallback(&CTavrelDlg::OnButtonPainted);
  }
  // The bank indicator's pictures depend on the current bank, so they are set after placing.
  ShowBankIndicator();
}

void CTavrelDlg::SetButtonTexts() {
  struct Caption {
    int id;
    const char* key;
  };
  // The language keys are looked up exactly as spelled here, so they must match the language
  // tables' spelling.
  const Caption captions[] = {{IDC_PROFILE_1, "PROFILE_1"},     {IDC_PROFILE_2, "PROFILE_2"},
                              {IDC_PROFILE_3, "PROFILE_3"},     {IDC_MACRO, "PROFILE_MACRO"},
                              {IDC_RESET, "PROFILE_DEFAULT"},   {IDOK, "PROFILE_OK"},
                              {IDCANCEL, "PROFILE_CANCLE"},     {IDC_APPLY, "PROFILE_APPLY"}};
  for (const Caption& caption : captions) {
    CPngButton* button = ButtonOf(caption.id);
    // Ids without a bound button are skipped instead of dereferenced.
    if (!button) continue;
    button->SetTextStyle(true, 10, L"Arial Unicode MS", kCaptionColours, DT_CENTER | DT_VCENTER | DT_SINGLELINE);
    SetWindowTextW(*button, LoadText(caption.key).c_str());
    button->Invalidate();
  }
}

void CTavrelDlg::OnKeyButton(int controlId) {
  // G-key slots depend on the current bank, so the same G-key button edits a different slot in
  // bank B.
  const int slot = mainwnd::KeySlotOfButton(controlId, state_.mirror.BankB());
  // Clicks on non-key controls, and clicks made before an opener is set, do nothing.
  if (slot == mainwnd::kNoKeySlot || !assignmentOpener_) return;
  if (CPngButton* button = ButtonOf(controlId)) {
    // Surface 1 is used for normal, hover and selected, so the clicked key looks highlighted while
    // its dialog is open.
    button->SetStatePicturesOnly(StatePictures{&surfaces_[1], &surfaces_[1], &surfaces_[2], &surfaces_[0], &surfaces_[1]},
                                 true);
  }
  // The last argument is true only for the macro G-key.
  assignmentOpener_->OpenModal(slot, controlId, controlId == mainwnd::kMacroGKeyButton);
}

void CTavrelDlg::OnProfileButton(int profile) {
  // The panel profile follows the click even when no switch happens, so the lighting panel shows
  // the clicked profile.
  state_.panelProfile = profile;
  if (profile == state_.activeProfile.load()) return;
  // Only an answer of 1 counts as a switch; on any other answer the buttons and keys are left as
  // they were.
  if (!store_ || store_->SwitchProfile(profile) != 1) return;
  SelectProfileButton(profile);
  RepaintKeyButtons();
}

void CTavrelDlg::SelectProfileButton(int profile) {
  // An active profile of -1, or any other value outside 0..2, leaves the buttons unchanged.
  if (profile < 0 || profile > 2) return;
  for (int i = 0; i < 3; ++i) ButtonOf(kProfileButtons[i])->SetSelected(i == profile, true);
  state_.panelProfile = profile;
}

void CTavrelDlg::SelectReportRateButton(int index) {
  // An index outside 0..3 deselects all four buttons.
  for (int i = 0; i < 4; ++i) ButtonOf(kReportRateButtons[i])->SetSelected(i == index, true);
}

// The report rate goes to the keyboard at once, as byte 15 of the shown
// profile's lighting record; it is no pending change.
void CTavrelDlg::OnReportRateButton(int index) {
  SelectReportRateButton(index);
  if (!link_) return;
  device::KeyboardCommands& commands = link_->Commands();
  const uint8_t rate = static_cast<uint8_t>(index);
  commands.Begin();
  // The offset is that of the shown profile, not the active one. For example, panel profile 2
  // writes at 2 * kLightingRecordBytes + 15.
  commands.WriteLighting(&rate, 1, state_.panelProfile.load() * static_cast<int>(kLightingRecordBytes) + kReportRateOffset);
  commands.End();
}

void CTavrelDlg::ApplyFlip() {
  // Any nonzero stored flip value counts as flipped.
  const bool flipped = ReadFlip() != 0;
  for (int id : kFunctionKeysF1ToF4) EnableWindow(GetDlgItem(id), !flipped);
  for (int id = IDC_D1; id <= IDC_D6; ++id) EnableWindow(GetDlgItem(id), flipped);
  // The indicator shows surface 0 in every state except selected, which shows surface 3.
  ButtonOf(IDC_FLIP_INDICATOR)->SetStatePicturesOnly(
      StatePictures{&surfaces_[0], &surfaces_[0], &surfaces_[0], &surfaces_[0], &surfaces_[3]}, true);
}

void CTavrelDlg::ToggleFlip() {
  // Toggles between 0 and 1, so a stored 2 becomes 0. ApplyFlip must follow so the enabled keys
  // match.
  WriteFlip(ReadFlip() == 0 ? 1 : 0);
  ApplyFlip();
}

void CTavrelDlg::PlaceArrow(bool left) {
  const bool flipped = ReadFlip() != 0;
  // The origin key depends on the side and the flip. A left arrow while flipped reads
  // "UP_ARROW_LEFT1".
  const char* originKey = left ? (flipped ? "UP_ARROW_LEFT1" : "DOWN_ARROW_LEFT1")
                               : (flipped ? "UP_ARROW_RIGHT1" : "DOWN_ARROW_RIGHT1");
  CPngButton& arrow = *ButtonOf(left ? IDC_LEFT_ARROW : IDC_RIGHT_ARROW);
  if (left) {
    PlaceArrowIndicator(arrow, surfaces_[8], SkinFile(), kButtonInfo, "BUTTONINFO2", originKey, "LEFT_ARROW");
  } else {
    PlaceArrowIndicator(arrow, surfaces_[8], SkinFile(), kButtonInfo, "BUTTONINFO2", originKey, "RIGHT_ARROW");
  }
}

// Overlapping pictures stay in the right order: whoever paints under another
// asks the one above to paint again.
void CTavrelDlg::OnButtonPainted(HWND button, bool normalPictureUsed) {
  // A static callback reaches the window through instance_, and it does nothing while there is
  // none.
  CTavrelDlg* window = instance_;
  if (!window) return;
  switch (GetDlgCtrlID(button)) {
    case IDC_BANK_INDICATOR:
      // The G-keys lie over the bank indicator and must paint after it.
      for (CPngButton& gKey : window->gKeyButtons_) gKey.Invalidate();
      break;
    case kEnterKey:
      window->ButtonOf(IDC_LEFT_ARROW)->Invalidate();
      break;
    case IDC_FLIP_INDICATOR:
      // Only the currently enabled set is repainted: D1..D6 while flipped, F1..F4 otherwise.
      if (ReadFlip() != 0) {
        for (int id = IDC_D1; id <= IDC_D6; ++id) InvalidateRect(window->GetDlgItem(id), nullptr, TRUE);
      } else {
        for (int id : kFunctionKeysF1ToF4) window->ButtonOf(id)->Invalidate();
      }
      window->ButtonOf(kFunctionKeyF5)->Invalidate();
      window->ButtonOf(IDC_FLIP_1)->Invalidate();
      window->ButtonOf(IDC_FLIP_2)->Invalidate();
      break;
    case IDC_FLIP_1:
      // The arrow is placed again only when the flip button painted its normal picture.
      if (normalPictureUsed) window->PlaceArrow(true);
      break;
    case IDC_FLIP_2:
      if (normalPictureUsed) window->PlaceArrow(false);
      break;
    default:
      break;
  }
}

void CTavrelDlg::RepaintKeyButtons() {
  for (CPngButton& button : keyButtons_) button.Invalidate();
  for (CPngButton& button : gKeyButtons_) button.Invalidate();
}

// A G-key shows selected when its entry in the active profile assigns anything.
void CTavrelDlg::RefreshGKeys() {
  // The bank is read before the lock is taken. The lock covers the active profile and the record
  // while the entries are read.
  const bool bankB = state_.mirror.BankB();
  {
    std::lock_guard<std::recursive_mutex> lock(state_.profileLock);
    const int active = state_.activeProfile.load();
    for (size_t i = 0; i < gKeyButtons_.size(); ++i) {
      const int slot = mainwnd::GKeySlot(static_cast<int>(i), bankB);
      // This is the same test HasActiveBlock makes, so with no active profile every G-key shows
      // unselected.
      const bool assigned = active >= 0 && active < kProfileCount && state_.record.header &&
                            EntryAt(state_.record, active, slot).kind != kKindDefault;
      gKeyButtons_[i].SetSelected(assigned, true);
    }
  }
  // Runs outside the lock, and only after the G-keys are updated.
  ShowBankIndicator();
}

// The bank indicator is disabled: it shows O in bank B and N in bank A.
void CTavrelDlg::ShowBankIndicator() {
  const PictureSurface* n = &surfaces_[0];
  const PictureSurface* o = &surfaces_[1];
  const bool bankB = state_.mirror.BankB();
  const PictureSurface* shown = bankB ? o : n;
  // Only the selected picture differs. In bank B, the first four states show O and selected shows
  // N.
  const PictureSurface* selected = bankB ? n : o;
  ButtonOf(IDC_BANK_INDICATOR)->SetStatePicturesOnly(StatePictures{shown, shown, shown, shown, selected}, true);
}

void CTavrelDlg::OnProfileRefresh() {
  if (store_) store_->ReloadFromKeyboard(false);
  const int active = state_.activeProfile.load();
  // After the reload, the buttons follow the keyboard's active profile; -1 leaves them as they
  // are.
  if (active >= 0 && active <= 2) SelectProfileButton(active);
}

void CTavrelDlg::RefreshKeyView(int) {
  // The argument is ignored. G-key selection is refreshed before every key and G-key repaints.
  RefreshGKeys();
  RepaintKeyButtons();
}

}  // namespace tavrel
