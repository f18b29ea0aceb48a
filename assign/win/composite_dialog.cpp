/*
 * The skinned dialog that edits one key slot's entry in the active profile, on four pages: key,
 * macro, multimedia and function. Open records the slot, creates the window and calls
 * PrepareShowing, which resets every control from the stored entry and positions the dialog beside
 * the key button before the modal showing. Page changes go through SetPageKind and ShowPage, which
 * start key capture on the key page and stop it elsewhere. Apply gathers a PageChoice from the
 * controls, builds the entry under the record's edit lock and tells the host. Close notifies the
 * host and starts decoding the button pictures for the next showing on a worker.
 */
#include "assign/win/composite_dialog.h"

#include <shellapi.h>

#include <cstdio>

#include "model/key_names.h"
#include "model/program_state.h"
#include "res/resource.h"
#include "shell/win/app_object.h"
#include "shell/win/bitmap_copy.h"
#include "shell/win/language_tables.h"
#include "shell/win/picture_worker.h"
#include "shell/win/settings_store.h"
#include "shell/win/win32_text.h"
#include "skinui/win/skin_geometry.h"

namespace tavrel {
namespace {

using assign::PageKind;

// The skin-file section that PlaceSkinnedButton and PlaceSkinnedControl read each control's layout
// from, together with that control's own key.
constexpr char kButtonInfo[] = "BUTTONINFO";
constexpr COLORREF kLabelColour = RGB(228, 228, 228);
// Text colours of the buttons that draw text: normal, hover, pressed, disabled, selected.
constexpr COLORREF kButtonTextColours[5] = {RGB(255, 255, 255), RGB(255, 130, 0), RGB(255, 155, 4), RGB(255, 255, 255),
                                            RGB(0, 100, 255)};

// The picture files, in surface order: key (3), macro (4), grey (4),
// multimedia (3), function (3).
constexpr const wchar_t* kPictureFiles[17] = {
    L"Skins\\key_normal.jpg",   L"Skins\\key_over.jpg",    L"Skins\\key_down.jpg",        L"Skins\\macro_normal.jpg",
    L"Skins\\macro_over.jpg",   L"Skins\\macro_down.jpg",  L"Skins\\macro_disable.jpg",   L"Skins\\macro2_normal.jpg",
    L"Skins\\macro2_over.jpg",  L"Skins\\macro2_down.jpg", L"Skins\\macro2_disable.jpg",  L"Skins\\media_normal.jpg",
    L"Skins\\media_over.jpg",   L"Skins\\media_down.jpg",  L"Skins\\function_normal.jpg", L"Skins\\function_over.jpg",
    L"Skins\\function_down.jpg"};

// Controls of the key page; the macro page places and shows its own.
constexpr int kKeyPageControls[] = {IDC_KEY_PROMPT,  IDC_KEY_FIELD, IDC_KB_LABEL,
                                    IDC_MOUSE_LABEL, IDC_KB_CHECK,  IDC_MOUSE_CHECK};
// These labels get labelFont_ once in OnInitDialog and again, with a redraw, after every language
// change.
constexpr int kLabels[] = {IDC_HEADING,         IDC_KEY_PROMPT,         IDC_MEDIA_PROMPT,
                           IDC_FUNCTION_PROMPT, IDC_MACRO_NAME_LABEL,   IDC_KB_LABEL,
                           IDC_MOUSE_LABEL,     IDC_MACRO_CYCLES_LABEL, IDC_MACRO_RECORD_DELAY_LABEL};

GdiObject<HFONT> MakeFont(HWND window, double points) {
  // Converts points to a negative pixel height, which asks for character height rather than cell
  // height. For example, 12 pt at 96 dpi gives 12 × 96 / 72 = 16, rounded with +0.5, so the height
  // is -16.
  const int height = -static_cast<int>(points * GetDeviceCaps(WindowDc(window).Get(), LOGPIXELSY) / 72.0 + 0.5);
  return GdiObject<HFONT>(CreateFontW(height, 0, 0, 0, FW_NORMAL, FALSE, FALSE, FALSE, DEFAULT_CHARSET,
                                      OUT_DEFAULT_PRECIS, CLIP_DEFAULT_PRECIS, DEFAULT_QUALITY,
                                      DEFAULT_PITCH | FF_SWISS, L"Arial Unicode MS"));
}

}  // namespace

Tavrel_DlgComposite::Tavrel_DlgComposite(HWND parent, const std::wstring& skinFile, const std::wstring& skinFolder,
                                         ProgramState& state, AssignmentHost& host)
    : CBaseDialog(IDD_COMPOSITE_DIALOG, parent, skinFile, skinFolder), state_(state), host_(host), macroPage_(state) {}

// capture_ holds callbacks that use this dialog, so it is stopped before the members go.
Tavrel_DlgComposite::~Tavrel_DlgComposite() { capture_.Stop(); }

void Tavrel_DlgComposite::Open(int keySlot, int controlId, bool macroEditMode, const RECT& keyButton) {
  editedSlot_ = keySlot;
  clickedControl_ = controlId;
  macroEditMode_ = macroEditMode;
  keyButton_ = keyButton;
  // If creation fails nothing is shown and openCount_ stays unchanged.
  if (!Create()) return;
  PrepareShowing();
  ShowModal();
}

// Returns false while the pictures are still being decoded. Once they are ready it creates the
// hidden window ahead of the first Open and fills its lists and texts. It returns true even when
// the window already exists.
bool Tavrel_DlgComposite::BuildAhead() {
  if (!PicturesDecoded()) return false;
  if (!GetSafeHwnd() && Create()) {
    UpdateLists();
    UpdateTexts();
  }
  return true;
}

bool Tavrel_DlgComposite::PicturesDecoded() const {
  // The pictures count as ready once either LoadPictures has run or the worker's result can be
  // taken without blocking.
  return PrefetchedPicturesReady() && (picturesLoaded_ || TakenWithoutWaiting(prefetchedSurfaces_));
}

// The lists name functions in the current language: filled again when it changed.
void Tavrel_DlgComposite::UpdateLists() {
  const int language = GetLanguageIndex();
  // Refilling resets each list's selection, so this is skipped when the language is unchanged.
  if (language == listsLanguage_) return;
  FillLists();
  listsLanguage_ = language;
}

// The texts depend on the language and on the mode (the macro editor's
// heading): made again when either changed.
void Tavrel_DlgComposite::UpdateTexts() {
  const int language = GetLanguageIndex();
  // Both the language and the mode are cached, because the heading text depends on the mode as
  // well.
  if (language == textsLanguage_ && macroEditMode_ == textsEditMode_) return;
  SendLanguage(m_hWnd);
  textsLanguage_ = language;
  textsEditMode_ = macroEditMode_;
}

void Tavrel_DlgComposite::CloseIfOpen() {
  // openCount_ is above zero only between PrepareShowing and Close, so a hidden dialog is not
  // cancelled a second time.
  if (openCount_ > 0) OnCancel();
}

namespace {

std::array<PictureSurface, 17> DecodeStatePictures(HWND sizeFrom) {
  std::array<PictureSurface, 17> surfaces;
  for (size_t i = 0; i < surfaces.size(); ++i) surfaces[i] = LoadSkinPicture(kPictureFiles[i], sizeFrom);
  return surfaces;
}

}  // namespace

void Tavrel_DlgComposite::PrepareNextShowing(HWND sizeFrom) {
  // Remembered so that every Close can start decoding for the next showing with the same sizing
  // window.
  sizeFrom_ = sizeFrom;
  PrefetchPictures();
  // Only one decode is in flight at a time; a pending result is kept until LoadPictures takes it.
  if (!picturesLoaded_ && !prefetchedSurfaces_.valid()) {
    prefetchedSurfaces_ = DecodeOnWorker([sizeFrom] { return DecodeStatePictures(sizeFrom); });
  }
}

void Tavrel_DlgComposite::LoadPictures() {
  // get() blocks until the worker is done. Without a pending result, the 17 pictures are decoded
  // here on the dialog's thread, sized from its own window.
  surfaces_ = prefetchedSurfaces_.valid() ? prefetchedSurfaces_.get() : DecodeStatePictures(m_hWnd);
  for (const PictureSurface& surface : surfaces_) {
    // Any picture that failed to load ends the process with exit code 0.
    if (surface.Empty()) ExitProcess(0);
  }
  picturesLoaded_ = true;
}

// Normal, hover, pressed, disabled, selected; a page picture shows the set's
// normal picture as its selected one.
StatePictures Tavrel_DlgComposite::PicturesOf(Set set, bool pagePicture) const {
  // Indices follow kPictureFiles: key 0–2, macro 3–6, grey 7–10, multimedia 11–13, function 14–16.
  // The sets without a disabled picture reuse their normal one in that place.
  auto at = [&](int i) { return &surfaces_[i]; };
  switch (set) {
    // For the key set, a page picture shows surface 0 as selected, while a button shows surface 2,
    // its pressed picture.
    case kKeySet: return {at(0), at(1), at(2), at(0), pagePicture ? at(0) : at(2)};
    case kMacroSet: return {at(3), at(4), at(5), at(6), pagePicture ? at(3) : at(5)};
    case kGreySet: return {at(7), at(8), at(9), at(10), pagePicture ? at(7) : at(9)};
    case kMediaSet: return {at(11), at(12), at(13), at(11), at(11)};
    case kFunctionSet: return {at(14), at(15), at(16), at(14), at(14)};
    default: return {};
  }
}

// Once per process: the window, its controls bound and placed, fonts and lists.
BOOL Tavrel_DlgComposite::OnInitDialog() {
  CBaseDialog::OnInitDialog();
  // The buttons are given pointers into surfaces_ by Bind and PlaceControls, so the surfaces must
  // be filled before that.
  if (!picturesLoaded_) LoadPictures();
  for (auto [id, button] : {std::pair{IDOK, &ok_},
                            {IDCANCEL, &cancel_},
                            {IDC_PAGE_KEY, &pageKey_},
                            {IDC_PAGE_MACRO, &pageMacro_},
                            {IDC_PAGE_MEDIA, &pageMedia_},
                            {IDC_PAGE_FUNCTION, &pageFunction_},
                            {IDC_CLEAR, &clear_},
                            {IDC_OSK, &osk_},
                            {IDC_PAGE_PICTURE, &pagePicture_},
                            {IDC_TITLE_PICTURE, &titlePicture_}}) {
    Bind(id, *button);
  }
  PlaceControls();
  // Runs after the page picture paints and invalidates the current page's controls, so they redraw
  // on top of it.
  pagePicture_.SetPaintCallback([this](bool) {
    // The page's controls lie over the page picture: they paint after it.
    const int* controls = nullptr;
    size_t count = 0;
    switch (pageKind_) {
      case assign::kPageMacro: macroPage_.InvalidateControls(); break;
      case assign::kPageMedia: InvalidateRect(GetDlgItem(IDC_MEDIA_LIST), nullptr, TRUE); break;
      case assign::kPageFunction: InvalidateRect(GetDlgItem(IDC_FUNCTION_LIST), nullptr, TRUE); break;
      default:
        controls = kKeyPageControls;
        count = std::size(kKeyPageControls);
        break;
    }
    for (size_t i = 0; i < count; ++i) InvalidateRect(GetDlgItem(controls[i]), nullptr, TRUE);
  });

  // The fonts are made only on the first initialisation and reused if the window is built again.
  if (!keyFont_) {
    keyFont_ = MakeFont(m_hWnd, 18);
    listFont_ = MakeFont(m_hWnd, 12);
    labelFont_ = MakeFont(m_hWnd, 10.8);
    actionFont_ = MakeFont(m_hWnd, 8);
  }
  SendMessageW(GetDlgItem(IDC_KEY_FIELD), WM_SETFONT, reinterpret_cast<WPARAM>(keyFont_.Get()), FALSE);
  for (int id : {IDC_MEDIA_LIST, IDC_MOUSE_LIST, IDC_FUNCTION_LIST}) {
    SendMessageW(GetDlgItem(id), WM_SETFONT, reinterpret_cast<WPARAM>(listFont_.Get()), FALSE);
  }
  for (int id : kLabels) SendMessageW(GetDlgItem(id), WM_SETFONT, reinterpret_cast<WPARAM>(labelFont_.Get()), FALSE);
  // The checkboxes carry no text; their words come from IDC_KB_LABEL and IDC_MOUSE_LABEL, which
  // ApplyLanguage fills.
  SetItemText(IDC_KB_CHECK, L"");
  SetItemText(IDC_MOUSE_CHECK, L"");
  // The macro page builds its own controls with the macro picture set; its callback enables Apply
  // whenever it reports a change.
  macroPage_.Build(m_hWnd, SkinFile(), {PicturesOf(kMacroSet), kButtonTextColours, listFont_.Get(), actionFont_.Get()},
                   [this] { EnableWindow(GetDlgItem(IDC_COMPOSITE_APPLY), TRUE); });
  return TRUE;
}

// Each showing, while the window is still hidden: what the clicked key's
// entry, the mode and the language ask for, and nothing of the last showing.
void Tavrel_DlgComposite::PrepareShowing() {
  ++openCount_;
  // Fills the background pictures from the base dialog only when it has none yet.
  if (!BackgroundPicture()) TakePictures();
  ShowButtonPictures();
  UpdateLists();
  // Selection -1 leaves these lists empty until the entry or the user picks an item; if Apply
  // reads -1, BuildAssignedEntry keeps the old entry.
  SendMessageW(GetDlgItem(IDC_MEDIA_LIST), CB_SETCURSEL, static_cast<WPARAM>(-1), 0);
  SendMessageW(GetDlgItem(IDC_FUNCTION_LIST), CB_SETCURSEL, static_cast<WPARAM>(-1), 0);
  SendMessageW(GetDlgItem(IDC_MOUSE_LIST), CB_SETCURSEL, 0, 0);
  SetItemText(IDC_KEY_FIELD, L"");
  macroPage_.Open();

  // The read happens under the record's lock. Without a header or with the active profile out of
  // range the entry is zeroed: kind 0 opens the key page as the key's own function.
  const KeyEntry entry = state_.record.Read([&](const ProfileRecord& record) {
    const int active = state_.activeProfile.load();
    return record.header && active >= 0 && active < kProfileCount ? EntryAt(record, active, editedSlot_) : KeyEntry{};
  });
  pageKind_ = assign::PageOfKind(entry.kind);
  entryValue_ = entry.value;
  entryCode_ = entry.code;
  entryKind_ = entry.kind;
  for (int id : {IDC_PAGE_KEY, IDC_PAGE_MEDIA, IDC_PAGE_FUNCTION, IDC_CLEAR})
    EnableWindow(GetDlgItem(id), !macroEditMode_);
  if (macroEditMode_) {
    // Macro-edit mode forces the macro page whatever kind is stored.
    pageKind_ = assign::kPageMacro;
    for (int id : {IDC_KEY_PROMPT, IDC_MEDIA_PROMPT, IDC_FUNCTION_PROMPT}) ShowWindow(GetDlgItem(id), SW_HIDE);
  }
  // Cleared here so that ShowPage(true) takes the code only from the stored entry.
  capturedCode_ = 0;
  ShowPage(true);
  // Apply stays disabled until a page change, a capture or a list selection enables it.
  EnableWindow(GetDlgItem(IDC_COMPOSITE_APPLY), FALSE);

  RECT own{};
  GetWindowRect(m_hWnd, &own);
  const int width = own.right - own.left, height = own.bottom - own.top;
  // The side is chosen on the primary screen's size; the work area of the monitor nearest the
  // chosen corner then clamps the result.
  assign::Point at =
      assign::PlaceBesideKey({keyButton_.left, keyButton_.top, keyButton_.right, keyButton_.bottom}, width, height,
                             GetSystemMetrics(SM_CXSCREEN), GetSystemMetrics(SM_CYSCREEN), macroEditMode_);
  MONITORINFO monitor{};
  monitor.cbSize = sizeof monitor;
  // If the monitor query fails the position is used unclamped.
  if (GetMonitorInfoW(MonitorFromPoint(POINT{at.x, at.y}, MONITOR_DEFAULTTONEAREST), &monitor)) {
    const RECT& work = monitor.rcWork;
    at = assign::KeepInside(at, width, height, {work.left, work.top, work.right, work.bottom});
  }
  SetWindowPos(m_hWnd, nullptr, at.x, at.y, 0, 0, SWP_NOSIZE | SWP_NOZORDER);
  UpdateTexts();
}

// Focus is given only once the window is shown; ShowPage skips FocusPage while the window is
// hidden.
void Tavrel_DlgComposite::OnShown() { FocusPage(); }

std::array<Tavrel_DlgComposite::PlacedButton, 10> Tavrel_DlgComposite::PlacedButtons() {
  // In macro-edit mode the unreachable page buttons, Clear and the title use the grey set.
  const Set greyOrKey = macroEditMode_ ? kGreySet : kKeySet;
  return {PlacedButton{&ok_, "CONTROL_OK", kKeySet}, {&cancel_, "CONTROL_CANCEL", kKeySet},
          {&pageKey_, "CONTROL_KEY", greyOrKey},     {&pageMacro_, "CONTROL_MACRO", kKeySet},
          {&pageMedia_, "CONTROL_MEDIA", greyOrKey}, {&pageFunction_, "CONTROL_FUNCTION", greyOrKey},
          {&clear_, "CONTROL_CLEAR", greyOrKey},     {&titlePicture_, "CONTROL_TITLE", greyOrKey},
          {&osk_, "CONTROL_OSK", kKeySet},           {&pagePicture_, "CONTROL_MASK", kKeySet}};
}

// The mode's picture sets, and every button's look as when it was placed
// (no hover or press left over from the last showing).
void Tavrel_DlgComposite::ShowButtonPictures() {
  for (const PlacedButton& p : PlacedButtons()) {
    // Only the page picture passes true, so it shows its set's normal picture as its selected one.
    p.button->SetStatePicturesOnly(PicturesOf(p.set, p.button == &pagePicture_), false);
  }
}

void Tavrel_DlgComposite::PlaceControls() {
  const std::wstring& skin = SkinFile();
  for (const PlacedButton& p : PlacedButtons()) {
    // Each button's picture set and its skin key come from the same table as ShowButtonPictures,
    // so placement and later refreshes agree.
    PlaceSkinnedButton(*p.button, PicturesOf(p.set, p.button == &pagePicture_), skin, kButtonInfo, p.key);
  }
  struct Control {
    int id;
    const char* key;
  };
  for (const Control& c :
       {Control{IDC_KEY_FIELD, "FUNC_KEY_INPUT"}, Control{IDC_MOUSE_LIST, "FUNC_MEDIA_SELECT"},
        Control{IDC_KB_CHECK, "FUNC_KEY_RADIO_KB"}, Control{IDC_MOUSE_CHECK, "FUNC_KEY_RADIO_MOU"},
        Control{IDC_KB_LABEL, "FUNC_KEY_RADIO_KB_STATIC"}, Control{IDC_MOUSE_LABEL, "FUNC_KEY_RADIO_MOU_STATIC"},
        Control{IDC_MEDIA_LIST, "FUNC_MEDIA_SELECT"}, Control{IDC_FUNCTION_LIST, "FUNC_FUNCTION_SELECT"},
        Control{IDC_HEADING, "KEY_SETTING"}, Control{IDC_KEY_PROMPT, "TISHI_SINGLE_STATIC"},
        Control{IDC_MEDIA_PROMPT, "MEDIA_SETTING_TISHI"}, Control{IDC_FUNCTION_PROMPT, "FUNCTION_KEY_SETTING_TISHI"}}) {
    PlaceSkinnedControl(GetDlgItem(c.id), skin, kButtonInfo, c.key);
  }
  // Only these six buttons draw text; Clear, the on-screen keyboard button and the two pictures
  // draw none.
  for (CPngButton* button : {&ok_, &cancel_, &pageKey_, &pageMacro_, &pageMedia_, &pageFunction_}) {
    button->SetTextStyle(true, 9, L"Arial Unicode MS", kButtonTextColours, DT_CENTER | DT_VCENTER | DT_SINGLELINE);
  }
}

void Tavrel_DlgComposite::FillLists() {
  const LanguageTextSource texts;
  auto fill = [&](int id, const auto& names) {
    HWND list = GetDlgItem(id);
    SendMessageW(list, CB_RESETCONTENT, 0, 0);
    for (const std::wstring& name : names) SendMessageW(list, CB_ADDSTRING, 0, reinterpret_cast<LPARAM>(name.c_str()));
  };
  std::vector<std::wstring> media, functions, mouse;
  // Multimedia items are named by the key name of each table slot's code, in table order; the list
  // position is what a multimedia entry stores.
  for (const MultimediaFunction& f : kMultimediaTable) media.push_back(ToWide(KeyName(texts, CodeOfSlot(f.slot))));
  // The eleven function descriptions FUNC_KEY_DESC1..11 fill positions 0..10, which is the value a
  // function entry stores.
  for (int i = 1; i <= 11; ++i) {
    char key[24];
    std::snprintf(key, sizeof key, "FUNC_KEY_DESC%d", i);
    functions.push_back(LoadText(key));
  }
  for (KeyCode code : assign::kMouseCodes) mouse.push_back(ToWide(KeyName(texts, code)));
  fill(IDC_MEDIA_LIST, media);
  fill(IDC_FUNCTION_LIST, functions);
  fill(IDC_MOUSE_LIST, mouse);
  // CB_RESETCONTENT clears the selection, so the mouse list is set back to its first item.
  SendMessageW(GetDlgItem(IDC_MOUSE_LIST), CB_SETCURSEL, 0, 0);
}

bool Tavrel_DlgComposite::KeyboardChecked() const {
  return SendMessageW(GetDlgItem(IDC_KB_CHECK), BM_GETCHECK, 0, 0) == BST_CHECKED;
}

// The key page shows either the captured key or the mouse function.
void Tavrel_DlgComposite::CheckKeyboard(bool keyboard) {
  SendMessageW(GetDlgItem(IDC_KB_CHECK), BM_SETCHECK, keyboard ? BST_CHECKED : BST_UNCHECKED, 0);
  SendMessageW(GetDlgItem(IDC_MOUSE_CHECK), BM_SETCHECK, keyboard ? BST_UNCHECKED : BST_CHECKED, 0);
  // The key field and the mouse list are enabled as opposites, so only the checked choice can be
  // edited.
  EnableWindow(GetDlgItem(IDC_KEY_FIELD), keyboard);
  EnableWindow(GetDlgItem(IDC_MOUSE_LIST), !keyboard);
  // Visibility changes only on the key page, so this never shows key-page controls over another
  // page.
  if (pageKind_ == assign::kPageKey || pageKind_ == assign::kPageDefault) {
    ShowWindow(GetDlgItem(IDC_KEY_FIELD), keyboard ? SW_SHOW : SW_HIDE);
    ShowWindow(GetDlgItem(IDC_MOUSE_LIST), keyboard ? SW_HIDE : SW_SHOW);
  }
}

void Tavrel_DlgComposite::ShowKeyChoice() {
  // A captured mouse code selects its list item under the mouse box; any other non-zero code shows
  // its name under the keyboard box. Code 0, or the default kind, shows the keyboard box with the
  // field as it was left.
  const int mouse = assign::MousePositionOfCode(capturedCode_);
  if (pageKind_ == assign::kPageKey && capturedCode_ != 0 && mouse >= 0) {
    SendMessageW(GetDlgItem(IDC_MOUSE_LIST), CB_SETCURSEL, mouse, 0);
    CheckKeyboard(false);
  } else if (pageKind_ == assign::kPageKey && capturedCode_ != 0) {
    SetItemText(IDC_KEY_FIELD, ToWide(KeyName(LanguageTextSource(), capturedCode_)));
    CheckKeyboard(true);
  } else {
    CheckKeyboard(true);
  }
}

void Tavrel_DlgComposite::ShowPage(bool initialise) {
  Set set = kKeySet;
  switch (pageKind_) {
    case assign::kPageMacro: {
      set = kMacroSet;
      capture_.Stop();
      if (initialise) {
        // The low 16 bits of a macro entry's value are the macro id; PositionOfId turns that id
        // into a list position.
        macroPage_.SelectMacro(macroPage_.PositionOfId(entryValue_ & 0xFFFF));
        // Only a macro entry's code is a cycle count (a G-key's is its identifier).
        if (entryKind_ == assign::kPageMacro)
          SetItemText(IDC_MACRO_CYCLES, std::to_wstring(assign::ClampCycles(entryCode_)));
      } else if (macroPage_.Selected() < 0) {
        // On entering the page without a selection, the first macro is selected.
        macroPage_.SelectMacro(0);  // no-op on an empty list
      }
      break;
    }
    case assign::kPageMedia:
      set = kMediaSet;
      capture_.Stop();
      if (initialise) SendMessageW(GetDlgItem(IDC_MEDIA_LIST), CB_SETCURSEL, entryValue_, 0);
      break;
    case assign::kPageFunction:
      set = kFunctionSet;
      capture_.Stop();
      if (initialise) SendMessageW(GetDlgItem(IDC_FUNCTION_LIST), CB_SETCURSEL, entryValue_, 0);
      break;
    case assign::kPageKey:
    case assign::kPageDefault:
      // Capture runs only on the key page, and every other page stops it, so keys typed into their
      // controls reach those controls.
      capture_.Start([this](KeyCode code) { OnCaptured(code); }, [this] { return KeyboardChecked(); });
      // A mouse entry's value is its mouse code, so ShowKeyChoice later selects it in the mouse
      // list.
      if (initialise) capturedCode_ = static_cast<KeyCode>(entryValue_);
      break;
  }
  pagePicture_.SetStatePicturesOnly(PicturesOf(set, true), true);

  // The default kind shares the key page's controls and tab.
  const bool keyPage = pageKind_ == assign::kPageKey || pageKind_ == assign::kPageDefault;
  auto show = [&](const int* ids, size_t count, bool visible) {
    for (size_t i = 0; i < count; ++i) ShowWindow(GetDlgItem(ids[i]), visible ? SW_SHOW : SW_HIDE);
  };
  show(kKeyPageControls, std::size(kKeyPageControls), keyPage);
  macroPage_.Show(pageKind_ == assign::kPageMacro);
  ShowWindow(GetDlgItem(IDC_MEDIA_LIST), pageKind_ == assign::kPageMedia ? SW_SHOW : SW_HIDE);
  ShowWindow(GetDlgItem(IDC_FUNCTION_LIST), pageKind_ == assign::kPageFunction ? SW_SHOW : SW_HIDE);
  // The macro editor keeps all prompts hidden; PrepareShowing already hid the multimedia and
  // function prompts.
  if (!macroEditMode_) {
    ShowWindow(GetDlgItem(IDC_MEDIA_PROMPT), pageKind_ == assign::kPageMedia ? SW_SHOW : SW_HIDE);
    ShowWindow(GetDlgItem(IDC_FUNCTION_PROMPT), pageKind_ == assign::kPageFunction ? SW_SHOW : SW_HIDE);
  } else {
    ShowWindow(GetDlgItem(IDC_KEY_PROMPT), SW_HIDE);
  }
  if (keyPage) {
    ShowKeyChoice();
  } else {
    // The mouse list is not among kKeyPageControls, so other pages hide it themselves.
    ShowWindow(GetDlgItem(IDC_MOUSE_LIST), SW_HIDE);
  }
  pageKey_.SetSelected(keyPage, true);
  pageMacro_.SetSelected(pageKind_ == assign::kPageMacro, true);
  pageMedia_.SetSelected(pageKind_ == assign::kPageMedia, true);
  pageFunction_.SetSelected(pageKind_ == assign::kPageFunction, true);
  if (IsWindowVisible(m_hWnd)) FocusPage();  // before its showing, OnShown does
}

void Tavrel_DlgComposite::FocusPage() {
  switch (pageKind_) {
    case assign::kPageKey:
    case assign::kPageDefault: SetFocus(GetDlgItem(IDC_KEY_FIELD)); break;
    case assign::kPageMedia: SetFocus(GetDlgItem(IDC_MEDIA_LIST)); break;
    case assign::kPageFunction: SetFocus(GetDlgItem(IDC_FUNCTION_LIST)); break;
    // The macro page has no single control to focus, so focus goes to the first tab stop.
    default: SetFocus(GetNextDlgTabItem(m_hWnd, nullptr, FALSE)); break;  // as a new dialog's first showing
  }
}

void Tavrel_DlgComposite::SetPageKind(PageKind kind) {
  // The default kind counts as the key page, so pressing the key tab there keeps kPageDefault, and
  // Apply does not enable.
  const bool samePage = kind == pageKind_ || (kind == assign::kPageKey && pageKind_ == assign::kPageDefault);
  if (samePage) return;
  pageKind_ = kind;
  ShowPage(false);
  EnableWindow(GetDlgItem(IDC_COMPOSITE_APPLY), TRUE);
}

// Runs from capture_. Any captured key turns a default entry into a key entry.
void Tavrel_DlgComposite::OnCaptured(KeyCode code) {
  SetItemText(IDC_KEY_FIELD, ToWide(KeyName(LanguageTextSource(), code)));
  capturedCode_ = code;
  pageKind_ = assign::kPageKey;
  EnableWindow(GetDlgItem(IDC_COMPOSITE_APPLY), TRUE);
}

bool Tavrel_DlgComposite::OnCommand(WORD id, WORD notifyCode, HWND control) {
  // The macro page consumes its own commands first.
  if (macroPage_.OnCommand(id, notifyCode, control)) return true;
  // Any other list selection change (multimedia, function or mouse) marks the choice as changed.
  if (notifyCode == CBN_SELCHANGE) {
    EnableWindow(GetDlgItem(IDC_COMPOSITE_APPLY), TRUE);
    return true;
  }
  // Notifications from controls other than clicks are not handled here; a null control (menu or
  // accelerator) still reaches the switch.
  if (notifyCode != BN_CLICKED && control) return false;
  switch (id) {
    case IDC_PAGE_KEY: SetPageKind(assign::kPageKey); return true;
    case IDC_PAGE_MACRO: SetPageKind(assign::kPageMacro); return true;
    case IDC_PAGE_MEDIA: SetPageKind(assign::kPageMedia); return true;
    case IDC_PAGE_FUNCTION: SetPageKind(assign::kPageFunction); return true;
    case IDC_KB_CHECK:
    case IDC_MOUSE_CHECK:
      CheckKeyboard(id == IDC_KB_CHECK);
      // Choosing either box makes Apply build a key entry rather than the key's own function.
      pageKind_ = assign::kPageKey;
      return true;
    case IDC_CLEAR:
      // Switches to the key page first; when the page was already the default kind it stays so and
      // nothing further is needed.
      SetPageKind(assign::kPageKey);
      if (pageKind_ == assign::kPageKey) {
        SetItemText(IDC_KEY_FIELD, L"");
        capturedCode_ = 0;
        pageKind_ = assign::kPageDefault;  // the key's own function on Apply
        CheckKeyboard(true);
      }
      return true;
    // Opens the system's on-screen keyboard through the shell.
    case IDC_OSK: ShellExecuteW(nullptr, L"open", L"osk.exe", L"", L"", SW_SHOWNORMAL); return true;
    case IDC_COMPOSITE_APPLY: Apply(); return true;
    default: return CBaseDialog::OnCommand(id, notifyCode, control);
  }
}

void Tavrel_DlgComposite::Apply() {
  assign::PageChoice choice;
  choice.page = pageKind_;
  choice.keyboardChecked = KeyboardChecked();
  choice.capturedCode = capturedCode_;
  // CB_GETCURSEL returns -1 when no item is selected, which BuildAssignedEntry treats as "none
  // chosen".
  choice.mousePosition = static_cast<int>(SendMessageW(GetDlgItem(IDC_MOUSE_LIST), CB_GETCURSEL, 0, 0));
  // The lists show no item until the user picks one (or the entry had one).
  choice.mediaPosition = static_cast<int>(SendMessageW(GetDlgItem(IDC_MEDIA_LIST), CB_GETCURSEL, 0, 0));
  choice.functionPosition = static_cast<int>(SendMessageW(GetDlgItem(IDC_FUNCTION_LIST), CB_GETCURSEL, 0, 0));
  BOOL typed = FALSE;
  // An empty or non-numeric field reads as 0 and is clamped to 1 later; the success flag is not
  // used.
  choice.cycles = static_cast<int>(GetDlgItemInt(m_hWnd, IDC_MACRO_CYCLES, &typed, FALSE));
  // Without memory for the new table the macros stay as they were; the entry is still stored.
  macroPage_.Commit();
  choice.macroListEmpty = macroPage_.Empty();
  choice.selectedMacroId = macroPage_.SelectedId();

  // Edit passes on the lambda's result; false means there was no profile to store into.
  const bool stored = state_.record.Edit([&](ProfileRecord& record) {
    const int active = state_.activeProfile.load();
    if (!record.header || active < 0 || active >= kProfileCount) return false;
    const int index = EntryIndex(active, editedSlot_);
    // The dialog never stores the two kinds that carry a text.
    if (index < static_cast<int>(record.strings.size())) record.strings[index].reset();
    KeyEntry& entry = EntryAt(record, active, editedSlot_);
    // The current entry is passed in so that an unchosen multimedia or function item leaves it as
    // it was.
    entry = assign::BuildAssignedEntry(choice, editedSlot_, entry);
    return true;
  });
  if (!stored) {
    AppMessageBox(m_hWnd, LoadText("COMPOSITE_NO_PROFILE"), MB_OK | MB_ICONWARNING, BoxCaption::kAppTitle);
    return;
  }
  // Apply disables again until the next change, and the host is told after the record holds the
  // new entry.
  EnableWindow(GetDlgItem(IDC_COMPOSITE_APPLY), FALSE);
  host_.AssignmentApplied();
}

void Tavrel_DlgComposite::OnOK() {
  // The dialog closes even when Apply could not store and showed its warning.
  Apply();
  Close(IDOK);
}

void Tavrel_DlgComposite::OnCancel() { Close(IDCANCEL); }

void Tavrel_DlgComposite::Close(INT_PTR result) {
  // Capture stops and the macro page closes before the host hears of the close and the base dialog
  // ends.
  capture_.Stop();
  macroPage_.Close();
  EnableWindow(GetDlgItem(IDC_COMPOSITE_APPLY), FALSE);
  if (openCount_ > 0) --openCount_;
  host_.AssignmentClosed(clickedControl_);
  if (result == IDOK) {
    CBaseDialog::OnOK();
  } else {
    CBaseDialog::OnCancel();
  }
  // sizeFrom_ is set only by PrepareNextShowing, so prefetching continues only once a caller has
  // started it.
  if (sizeFrom_) PrepareNextShowing(sizeFrom_);
}

bool Tavrel_DlgComposite::PreTranslateMessage(MSG& message) {
  if (macroPage_.PreTranslateMessage(message)) return true;
  if (message.message != WM_KEYDOWN && message.message != WM_KEYUP) return false;
  // Enter and Escape, both down and up, are swallowed so they do not end the dialog.
  return message.wParam == VK_RETURN || message.wParam == VK_ESCAPE;  // only the buttons close it
}

void Tavrel_DlgComposite::ApplyLanguage() {
  const bool edit = macroEditMode_;
  SetItemText(IDC_HEADING, LoadText(edit ? "MACRO_EDIT_TISHI" : "KEY_SETTING_TISHI"));
  // In macro-edit mode the disabled page buttons show no text.
  SetWindowTextW(pageKey_, edit ? L"" : LoadText("SINGLE_KEY").c_str());
  SetWindowTextW(pageMedia_, edit ? L"" : LoadText("MULTI_MEDIA").c_str());
  SetWindowTextW(pageFunction_, edit ? L"" : LoadText("FUNCTION_KEY").c_str());
  SetWindowTextW(pageMacro_, LoadText("MACRO_SETTING").c_str());
  SetWindowTextW(ok_, LoadText("MACRO_OK").c_str());
  SetWindowTextW(cancel_, LoadText("MACRO_CANCLE").c_str());
  struct Text {
    int id;
    const char* key;
  };
  for (const Text& t :
       {Text{IDC_KB_LABEL, "IDS_MACRO_KB_KEY"}, Text{IDC_MOUSE_LABEL, "IDS_MACRO_MOU_KEY"},
        Text{IDC_MACRO_CYCLES_LABEL, "MACRO_CYCLES"}, Text{IDC_MACRO_RECORD_DELAY_LABEL, "RECORD_DELAY"},
        Text{IDC_KEY_PROMPT, "SINGLE_STATIC"}, Text{IDC_MACRO_NAME_LABEL, "MACRO_NAME_SETTING"},
        Text{IDC_MEDIA_PROMPT, "MEDIA_EDIT_TISHI"}, Text{IDC_FUNCTION_PROMPT, "FUNCTION_TISHI"}}) {
    SetItemText(t.id, LoadText(t.key));
  }
  clear_.SetTooltipText(LoadText("COMPOSITE_PROMPT_CLEAR"), true);
  osk_.SetTooltipText(LoadText("COMPOSITE_PROMPT_OSK"), true);
  for (CPngButton* button : {&ok_, &cancel_, &pageKey_, &pageMacro_, &pageMedia_, &pageFunction_}) button->Invalidate();
  macroPage_.ApplyLanguage();
  // TRUE makes each label redraw with its new text.
  for (int id : kLabels) SendMessageW(GetDlgItem(id), WM_SETFONT, reinterpret_cast<WPARAM>(labelFont_.Get()), TRUE);
}

bool Tavrel_DlgComposite::OnMessage(UINT message, WPARAM wParam, LPARAM lParam, LRESULT& result) {
  if (IsLangMessage(message, wParam)) {
    ApplyLanguage();
    result = 0;
    return true;
  }
  if (message == WM_HELP) {
    // The manual is the main window's to open (on the key page F1 is captured instead).
    SendMessageW(parent_, WM_COMMAND, IDC_HELP_BUTTON, 0);
    result = TRUE;
    return true;
  }
  // The macro page handles its own notifications first.
  if (message == WM_NOTIFY && macroPage_.OnNotify(*reinterpret_cast<const NMHDR*>(lParam), result)) return true;
  // The macro page colours its own controls before the general rule below applies.
  if ((message == WM_CTLCOLORSTATIC || message == WM_CTLCOLORBTN) &&
      macroPage_.OnControlColour(reinterpret_cast<HWND>(lParam), reinterpret_cast<HDC>(wParam), result)) {
    return true;
  }
  if (message == WM_CTLCOLORSTATIC || message == WM_CTLCOLORBTN) {
    const HWND control = reinterpret_cast<HWND>(lParam);
    // The key field keeps the system colours; every other static or button is drawn transparent in
    // the label colour.
    if (control != GetDlgItem(IDC_KEY_FIELD)) {
      // The heading lies on the dialog's own background, which the dialog does
      // not paint under its children: the label copies it before its text.
      if (control == GetDlgItem(IDC_HEADING) && BackgroundPicture()) {
        RECT area{};
        GetWindowRect(control, &area);
        MapWindowPoints(nullptr, m_hWnd, reinterpret_cast<POINT*>(&area), 2);
        CopyBitmap(reinterpret_cast<HDC>(wParam), BackgroundPicture(), POINT{area.left, area.top},
                   SIZE{area.right - area.left, area.bottom - area.top});
      }
      SetTextColor(reinterpret_cast<HDC>(wParam), kLabelColour);
      SetBkMode(reinterpret_cast<HDC>(wParam), TRANSPARENT);
      // A null brush paints no background, so the page picture or copied background under the
      // control shows through its text.
      result = reinterpret_cast<LRESULT>(GetStockObject(NULL_BRUSH));
      return true;
    }
  }
  return CBaseDialog::OnMessage(message, wParam, lParam, result);
}

}  // namespace tavrel
