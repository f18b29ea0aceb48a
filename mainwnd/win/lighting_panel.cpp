/*
 * Runs the lighting panel of the main window: Create binds, places and skins its labels, sliders,
 * lists and picture controls from the skin file, and the other methods need it to have run. Reads
 * from the keyboard (on arrival, on a profile button, on the refresh timer) run as jobs through
 * ReadAndShow. Once the jobs are idle, Refresh shows what the model holds. Each user change goes
 * through RunChange as a keyboard job. The panel shares the keyboard view with the window: it
 * shows the report rate there and sets or removes the green and black key frames. Whether the
 * panel is unfolded (shown_) is kept in the settings and read again after every read.
 */
#include "mainwnd/win/lighting_panel.h"

#include <functional>
#include <memory>
#include <vector>

#include "mainwnd/win/keyboard_view.h"
#include "mainwnd/win/lighting_panel_ids.h"
#include "mainwnd/win/window_jobs.h"
#include "model/text_format.h"
#include "res/resource.h"
#include "shell/private_messages.h"
#include "shell/program_paths.h"
#include "shell/win/app_object.h"
#include "shell/win/language_tables.h"
#include "shell/win/settings_store.h"
#include "shell/win/win32_text.h"
#include "skinui/win/base_dialog.h"
#include "skinui/win/skin_geometry.h"

namespace tavrel {
namespace {

using mainwnd::kUserEffect;

// Section of the skin file where PlaceSkinnedControl looks up every skin key below.
constexpr char kButtonInfo[] = "BUTTONINFO";
constexpr COLORREF kLabelColour = RGB(228, 228, 228);
// Point size of the label font; MakeLabelFont turns it into a pixel height for the window's
// screen.
constexpr int kLabelPoints = 10;

// Labels with their skin key and their text in the "LIGHT" section.
struct Label {
  int id;
  const char* skinKey;
  const char* textKey;
};
// Each label is bound to its own CSkinLabel in labels_ by Create, and gets its text again on every
// ApplyLanguage.
constexpr Label kLabels[] = {
    {IDC_LAMP_LABEL, "CONTROL_DengStatic", "Deng"},     {IDC_BRIGHTNESS_LABEL, "CONTROL_LightStatic", "Light"},
    {IDC_SPEED_LABEL, "CONTROL_SpeedStatic", "Speed"},  {IDC_DIRECTION_LABEL, "CONTROL_BLFXStatic", "FX"},
    {IDC_CLEAR_SET_LABEL, "CONTROL_HXsjsStatic", "DC"}, {IDC_FILL_SET_LABEL, "CONTROL_LEDsjsStatic", "LEDOFF"},
    {IDC_TOOL_LABEL, "CONTROL_USERgjStatic", "Tool"},   {IDC_REPORT_LABEL, "CONTROL_UsbStatic", "Usb"},
};

// Controls placed once at start-up; the direction controls move with the effect.
struct Place {
  int id;
  const char* skinKey;
};
// Placed only in Create; none of these skin keys take the direction suffix.
constexpr Place kPlaces[] = {
    {IDC_LAMP, "CONTROL_DengStaPic"},
    {IDC_MODE_COMBO, "CONTROL_XGcombox"},
    {IDC_BRIGHTNESS_SLIDER, "CONTROL_LightSlider"},
    {IDC_SPEED_SLIDER, "CONTROL_SpeedSlider"},
    {IDC_CLEAR_SET, "CONTROL_HXsjsStaPic"},
    {IDC_FILL_SET, "CONTROL_LEDsjsStaPic"},
    {IDC_PEN, "CONTROL_USERgjStaPic1"},
    {IDC_ERASER, "CONTROL_USERgjStaPic2"},
    {IDC_USER_MODE_COMBO, "CONTROL_umCombo"},
};
// Placed again by every ShowDirection with the effect's suffix appended to the key. The direction
// label is also in kLabels, so Create places it first with the plain key.
constexpr Place kDirectionPlaces[] = {
    {IDC_DIRECTION_LABEL, "CONTROL_BLFXStatic"},
    {IDC_DIRECTION_LEFT, "CONTROL_BLFXLStaPic"},
    {IDC_DIRECTION_RIGHT, "CONTROL_BLFXRStaPic"},
};

// Groups of controls shown and hidden together.
constexpr int kBrightnessControls[] = {IDC_BRIGHTNESS_LABEL, IDC_BRIGHTNESS_SLIDER};
constexpr int kSpeedControls[] = {IDC_SPEED_LABEL, IDC_SPEED_SLIDER};
constexpr int kDirectionControls[] = {IDC_DIRECTION_LABEL, IDC_DIRECTION_LEFT, IDC_DIRECTION_RIGHT};
constexpr int kUserSetControls[] = {IDC_CLEAR_SET_LABEL, IDC_CLEAR_SET, IDC_FILL_SET_LABEL, IDC_FILL_SET,
                                    IDC_TOOL_LABEL,      IDC_PEN,       IDC_ERASER,         IDC_USER_MODE_COMBO};

// SW_SHOWNA shows a control without activating it, so the window keeps its focus.
template <size_t N>
void ShowControls(const CBaseDialog& window, const int (&ids)[N], bool show) {
  for (int id : ids) ShowWindow(window.GetDlgItem(id), show ? SW_SHOWNA : SW_HIDE);
}

GdiObject<HFONT> MakeLabelFont(HWND window) {
  // A negative height asks for the character height. For example, 10 points at 96 dpi gives
  // -MulDiv(10, 96, 72) = -13, and at 120 dpi it gives -17.
  const int height = -MulDiv(kLabelPoints, GetDeviceCaps(WindowDc(window).Get(), LOGPIXELSY), 72);
  return GdiObject<HFONT>(CreateFontW(height, 0, 0, 0, FW_NORMAL, FALSE, FALSE, FALSE, DEFAULT_CHARSET,
                                      OUT_DEFAULT_PRECIS, CLIP_DEFAULT_PRECIS, DEFAULT_QUALITY,
                                      DEFAULT_PITCH | FF_SWISS, L"Arial Unicode MS"));
}

}  // namespace

// Keeps references to the window, the view and the jobs, so those must outlive the panel; the
// model is built from the commands and the program state.
CLightingPanel::CLightingPanel(CBaseDialog& window, ProgramState& state, device::KeyboardCommands& commands,
                               CKeyboardView& view, WindowJobs& jobs)
    : window_(window), view_(view), jobs_(jobs), model_(commands, state) {}

CLightingPanel::~CLightingPanel() = default;

void CLightingPanel::Create() {
  // Held for the whole of Create, while every control is placed.
  const SkinPlacementPass placing;
  // Picture prepends this folder to every picture name, so it must be set before the first
  // ShowPicture below.
  skinFolder_ = ToWide(FolderOf(ToU16(window_.SkinFile())));
  const std::wstring& skin = window_.SkinFile();
  labelFont_ = MakeLabelFont(window_);
  for (const Label& label : kLabels) {
    CSkinLabel& control = labels_[label.id];
    window_.Bind(label.id, control);
    PlaceSkinnedControl(control, skin, kButtonInfo, label.skinKey);
    control.SetLook(window_.BackgroundPicture(), labelFont_.Get(), kLabelColour);
  }
  for (const Place& place : kPlaces) {
    PlaceSkinnedControl(window_.GetDlgItem(place.id), skin, kButtonInfo, place.skinKey);
  }
  // FALSE asks for no immediate redraw; the lists are painted later with the new font.
  for (HWND list : {window_.GetDlgItem(IDC_MODE_COMBO), window_.GetDlgItem(IDC_USER_MODE_COMBO)}) {
    SendMessageW(list, WM_SETFONT, reinterpret_cast<WPARAM>(labelFont_.Get()), FALSE);
  }

  window_.Bind(IDC_BRIGHTNESS_SLIDER, brightness_);
  window_.Bind(IDC_SPEED_SLIDER, speed_);
  // Read when first drawn: a folded panel never draws them.
  brightness_.SetPictures(mainwnd::kHighestLevel + 1,
                          [this](int position) { return Picture(mainwnd::SliderPicture(false, position)); });
  speed_.SetPictures(mainwnd::kHighestLevel + 1,
                     [this](int position) { return Picture(mainwnd::SliderPicture(true, position)); });

  HWND userSets = window_.GetDlgItem(IDC_USER_MODE_COMBO);
  // Entry i of the list reads "USER_MODE" followed by i + 1. Refresh selects entry set, so set 0
  // shows "USER_MODE1".
  for (int set = 1; set <= kUserSetCount; ++set) {
    SendMessageW(userSets, CB_ADDSTRING, 0, reinterpret_cast<LPARAM>((L"USER_MODE" + std::to_wstring(set)).c_str()));
  }
  ShowPicture(IDC_CLEAR_SET, "sjsup.bmp");
  ShowPicture(IDC_FILL_SET, "sjsup.bmp");
  // Read before Refresh so that the lamp picture and the shown groups match the stored fold state.
  shown_ = ReadLightingPanelShown();
  Refresh();
}

void CLightingPanel::ApplyLanguage() {
  // The effect list is filled again because its entries come from LoadModeText and so depend on
  // the language.
  for (const Label& label : kLabels) SetWindowTextW(labels_[label.id], LoadLightText(label.textKey).c_str());
  FillEffectList();
}

// Each picture is read from the skin folder once, when first shown; a missing
// file shows nothing.
HBITMAP CLightingPanel::Picture(const char* name) {
  // A file that failed to load is still stored, as an empty handle, so later calls return it
  // without trying the file again.
  const auto found = pictures_.find(name);
  if (found != pictures_.end()) return found->second.Get();
  const std::wstring path = skinFolder_ + WidenAscii(name);
  GdiObject<HBITMAP>& picture = pictures_[name];
  picture.Reset(static_cast<HBITMAP>(LoadImageW(nullptr, path.c_str(), IMAGE_BITMAP, 0, 0, LR_LOADFROMFILE)));
  return picture.Get();
}

void CLightingPanel::ShowPicture(int controlId, const char* name) {
  SendMessageW(window_.GetDlgItem(controlId), STM_SETIMAGE, IMAGE_BITMAP, reinterpret_cast<LPARAM>(Picture(name)));
}

// ---- reading and showing ----

void CLightingPanel::OnKeyboardArrival() {
  // The active profile is followed before the read, so the lighting read is that profile's.
  ReadAndShow([this] {
    model_.FollowActiveProfile();
    model_.Read(false);
  });
}

void CLightingPanel::OnProfileButton() {
  // hideFirst folds the panel after the read if it was unfolded.
  ReadAndShow([this] { model_.Read(false); }, true);
}

void CLightingPanel::OnLightingTimer() {
  // The timer is killed first, so each timer firing leads to only one read.
  KillTimer(window_, kTimerLightingRefresh);
  ReadAndShow([this] { model_.Read(true); });
}

// A read that fails leaves the panel as it was, with an empty effect list.
// The model is the jobs' while any runs: the window shows it once they are done.
void CLightingPanel::ReadAndShow(std::function<void()> read, bool hideFirst) {
  // The second job runs when the read is done, but showing waits for WhenIdle. shown_ is read
  // again from the settings because it may have changed while the jobs ran.
  jobs_.Run(std::move(read), [this, hideFirst] {
    jobs_.WhenIdle([this, hideFirst] {
      shown_ = ReadLightingPanelShown();
      if (hideFirst && shown_) SetShown(false);
      Refresh();
    });
  });
}

void CLightingPanel::Refresh() {
  FillEffectList();
  view_.ShowReportRate(model_.ReportRate());
  // The asked positions are set to what is shown, so the slider's own reports of these positions
  // are not sent back to the keyboard by OnSliderMoved.
  brightness_.SetPosition(askedBrightness_ = model_.Brightness());
  speed_.SetPosition(askedSpeedPosition_ = mainwnd::SpeedOfPosition(model_.Speed()));
  ShowPicture(IDC_LAMP, shown_ ? "dengdown.bmp" : "dengup.bmp");
  ShowTools();
  const int set = model_.UserSet();
  // A user set outside 0..kUserSetCount-1 selects nothing (-1).
  SendMessageW(window_.GetDlgItem(IDC_USER_MODE_COMBO), CB_SETCURSEL, set >= 0 && set < kUserSetCount ? set : -1, 0);
  // ShownEffect maps an unknown effect to effect 1, both for the arrows and for the groups shown.
  ShowDirection(ShownEffect());
  ShowControlsFor(ShownEffect());
}

// An effect the panel does not know selects nothing and shows as effect 1.
int CLightingPanel::ShownEffect() const { return mainwnd::IsKnownEffect(model_.Effect()) ? model_.Effect() : 1; }

void CLightingPanel::FillEffectList() {
  HWND list = window_.GetDlgItem(IDC_MODE_COMBO);
  SendMessageW(list, CB_RESETCONTENT, 0, 0);
  // Stays -1 when the model's effect is not in the list or is unknown, and CB_SETCURSEL with -1
  // clears the selection.
  int chosen = -1;
  const auto& modes = model_.Modes();
  for (size_t i = 0; i < modes.size(); ++i) {
    SendMessageW(list, CB_ADDSTRING, 0, reinterpret_cast<LPARAM>(LoadModeText(modes[i]).c_str()));
    if (modes[i] == model_.Effect() && mainwnd::IsKnownEffect(modes[i])) chosen = static_cast<int>(i);
  }
  SendMessageW(list, CB_SETCURSEL, chosen, 0);
}

void CLightingPanel::ShowDirection(int effect) {
  // The suffix chooses the skin key variant, so each effect can place the direction controls
  // somewhere else.
  const std::string suffix = mainwnd::DirectionPlaceSuffix(effect);
  for (const Place& place : kDirectionPlaces) {
    HWND control = window_.GetDlgItem(place.id);
    PlaceSkinnedControl(control, window_.SkinFile(), kButtonInfo, place.skinKey + suffix);
    // FALSE repaints the moved control without erasing its background first.
    InvalidateRect(control, nullptr, FALSE);
  }
  const mainwnd::DirectionPictures pictures = mainwnd::DirectionPicturesOf(effect, model_.Direction());
  ShowPicture(IDC_DIRECTION_LEFT, pictures.left);
  ShowPicture(IDC_DIRECTION_RIGHT, pictures.right);
}

void CLightingPanel::ShowTools() {
  // Pen and eraser always show opposite states: the tool in use is drawn down and the other up.
  const bool pen = model_.ToolInUse() == mainwnd::kPen;
  ShowPicture(IDC_PEN, pen ? "user1down.bmp" : "user1up.bmp");
  ShowPicture(IDC_ERASER, pen ? "user2up.bmp" : "user2down.bmp");
}

void CLightingPanel::ShowControlsFor(int effect) {
  // A folded panel uses the default PanelGroups, which hides every group; only the mode list
  // depends on shown_ alone.
  const mainwnd::PanelGroups groups = shown_ ? mainwnd::GroupsOfEffect(effect) : mainwnd::PanelGroups{};
  ShowWindow(window_.GetDlgItem(IDC_MODE_COMBO), shown_ ? SW_SHOWNA : SW_HIDE);
  ShowControls(window_, kBrightnessControls, groups.brightness);
  ShowControls(window_, kSpeedControls, groups.speed);
  ShowControls(window_, kDirectionControls, groups.direction);
  ShowControls(window_, kUserSetControls, groups.userSets);
  // Key frames appear only while the user-set group is shown; otherwise the view's pictures are
  // restored.
  if (groups.userSets) {
    ShowUserSetFrames();
  } else {
    view_.RemoveKeyFrames();
  }
}

void CLightingPanel::ShowUserSetFrames() {
  view_.ShowKeyFrames([this](int controlId) { return model_.Lit(controlId); });
}

// The panel toggle's state lives in the settings file and survives restarts.
void CLightingPanel::SetShown(bool shown) {
  shown_ = shown;
  WriteLightingPanelShown(shown);
  ShowPicture(IDC_LAMP, shown ? "dengdown.bmp" : "dengup.bmp");
  // Frames are removed first and set up again by ShowControlsFor. When folding, view_.Refresh
  // restores the key looks from the record.
  view_.RemoveKeyFrames();
  if (!shown) view_.Refresh();
  ShowControlsFor(ShownEffect());
}

// ---- changes ----

// Every change is a keyboard job, after those asked before it, so the window
// answers while the keyboard takes it. The panel already shows the user's
// choice; once the jobs are done it shows what the model holds (`show`), or,
// when the keyboard refused, what it kept, and the user is told once.
void CLightingPanel::RunChange(std::function<int()> change, std::function<void()> show, const char* failureKey) {
  // Shared by both jobs; it starts as kDone and the keyboard job stores the change's result in it.
  auto result = std::make_shared<int>(device::kDone);
  jobs_.Run(
      [this, change = std::move(change), result] {
        *result = change();
        // After a refusal the model is read again, so the later Refresh shows what the keyboard
        // kept.
        if (*result != device::kDone) model_.Read(false);
      },
      [this, show = std::move(show), result, failureKey] {
        const bool done = *result == device::kDone;
        // A success with no show (the sliders) does nothing: the panel already shows the user's
        // choice.
        jobs_.WhenIdle([this, show, done] {
          if (done && show) {
            show();
          } else if (!done) {
            Refresh();
          }
        });
        // The notice is given outside WhenIdle, so it appears once for each refused change. The
        // text is failureKey's text with the result number filled in.
        if (!done) {
          const std::u16string text = FormatNumber(ToU16(LoadText(failureKey)), *result);
          jobs_.Notice().Show(ToWide(text), BoxCaption::kAppTitle);
        }
      });
}

void CLightingPanel::OnReportRate(int index) {
  RunChange([this, index] { return model_.SetReportRate(index); }, [this] { Refresh(); }, "MAIN_REPORT_RATE_REFUSED");
}

void CLightingPanel::ResetLighting() {
  // A folded panel resets nothing.
  if (!shown_) return;
  view_.RemoveKeyFrames();
  RunChange([this] { return model_.Reset(); }, [this] { Refresh(); });
}

void CLightingPanel::OnKeyClick(int controlId) {
  // Key clicks edit the lighting only while the panel is unfolded and the user effect is active.
  if (!shown_ || model_.Effect() != kUserEffect) return;
  // Keys that share the LED change with it.
  RunChange([this, controlId] { return model_.EditKey(controlId); }, [this] { ShowUserSetFrames(); });
}

// A slider reports its position when pressed and again when released: a
// position already asked for (even one the keyboard refused) is not sent again.
void CLightingPanel::OnSliderMoved(WPARAM controlId, LPARAM position) {
  const int at = static_cast<int>(position);
  if (controlId == IDC_BRIGHTNESS_SLIDER && at != askedBrightness_) {
    askedBrightness_ = at;
    RunChange([this, at] { return model_.SetBrightness(at); }, {});
  } else if (controlId == IDC_SPEED_SLIDER && at != askedSpeedPosition_) {
    askedSpeedPosition_ = at;
    RunChange([this, at] { return model_.SetSpeed(mainwnd::SpeedOfPosition(at)); }, {});
  }
}

void CLightingPanel::OnEffectChosen() {
  // CB_GETCURSEL gives -1 when nothing is selected, which the range check below rejects.
  const int index = static_cast<int>(SendMessageW(window_.GetDlgItem(IDC_MODE_COMBO), CB_GETCURSEL, 0, 0));
  const auto& modes = model_.Modes();
  if (index < 0 || index >= static_cast<int>(modes.size())) return;
  const int effect = modes[index];
  // The arrows move at once to the chosen effect; the groups change only after the keyboard has
  // accepted it.
  ShowDirection(effect);
  view_.RemoveKeyFrames();
  RunChange([this, effect] { return model_.SelectEffect(effect); }, [this, effect] { ShowControlsFor(effect); });
}

void CLightingPanel::OnUserSetChosen() {
  const int index = static_cast<int>(SendMessageW(window_.GetDlgItem(IDC_USER_MODE_COMBO), CB_GETCURSEL, 0, 0));
  // Choosing a set puts both the clear and fill pictures back up.
  ShowPicture(IDC_CLEAR_SET, "sjsup.bmp");
  ShowPicture(IDC_FILL_SET, "sjsup.bmp");
  RunChange([this, index] { return model_.SelectUserSet(index); }, [this] { ShowUserSetFrames(); });
}

void CLightingPanel::OnFillSet(bool lit) {
  // OnFillSet(true), from the fill control, draws fill down and clear up; false draws the reverse.
  ShowPicture(IDC_CLEAR_SET, lit ? "sjsup.bmp" : "sjsdown.bmp");
  ShowPicture(IDC_FILL_SET, lit ? "sjsdown.bmp" : "sjsup.bmp");
  RunChange([this, lit] { return model_.FillUserSet(lit); }, [this] { ShowUserSetFrames(); });
}

bool CLightingPanel::OnCommand(WORD id) {
  switch (id) {
    case IDC_LAMP: SetShown(!shown_); return true;
    case IDC_DIRECTION_LEFT:
    case IDC_DIRECTION_RIGHT: {
      // The arrow clicked chooses the direction; on success the arrows are drawn again for the
      // model's effect.
      const uint8_t direction = id == IDC_DIRECTION_LEFT ? mainwnd::kDirectionLeft : mainwnd::kDirectionRight;
      RunChange([this, direction] { return model_.SetDirection(direction); },
                [this] { ShowDirection(model_.Effect()); });
      return true;
    }
    case IDC_PEN:
    case IDC_ERASER: {
      const int tool = id == IDC_PEN ? mainwnd::kPen : mainwnd::kEraser;
      RunChange([this, tool] { return model_.SetTool(tool); }, [this] { ShowTools(); });
      return true;
    }
    case IDC_CLEAR_SET:
    case IDC_FILL_SET: OnFillSet(id == IDC_FILL_SET); return true;
    case IDC_FN:
      OnKeyClick(id);  // the Fn button has no other use
      return true;
    default: return false;
  }
}

bool CLightingPanel::OnControlNotify(WORD id, WORD notifyCode) {
  // Only selection changes of the two lists are handled; any other notification returns false.
  if (notifyCode != CBN_SELCHANGE) return false;
  if (id == IDC_MODE_COMBO) {
    OnEffectChosen();
    return true;
  }
  if (id == IDC_USER_MODE_COMBO) {
    OnUserSetChosen();
    return true;
  }
  return false;
}

}  // namespace tavrel
