/*
 * LightingModel holds the lighting panel's values and keeps state_.mirror in step with the
 * keyboard through commands_. Read loads the settings and their mode list, optionally the panel
 * profile's user sets, and all three lighting records; TakeRecord then copies the panel profile's
 * record into the fields. Each setter changes its field and writes one byte of the panel profile's
 * record. User-set edits change bits in the mirror and send just the changed bytes. The free
 * functions decide which panel groups, pictures, slider images and LED indexes apply to an effect
 * or key.
 */
#include "mainwnd/lighting_model.h"

#include <algorithm>
#include <utility>

#include "mainwnd/key_button_ids.h"
#include "mainwnd/key_buttons.h"
#include "model/program_state.h"
#include "res/resource.h"

namespace tavrel::mainwnd {
namespace {

using device::kDone;

// Effects 1..28, plus kUserEffect, are known; any other value writes nothing.
constexpr int kKnownEffects = 28;
// The reset sends all ten sets, so the panel's copy is what the keyboard holds.
constexpr int kResetUserSetBytes = kUserSetCount * kUserSetBytes;

// Control id of each key button (and Fn) with its LED index.
// clang-format off
constexpr std::pair<int, int> kLedIndexes[] = {
    {IDC_KEY_F1, 8}, {IDC_KEY_F2, 16}, {IDC_KEY_F3, 24}, {IDC_KEY_F4, 32}, {IDC_KEY_F5, 40}, {IDC_KEY_F6, 48},
    {IDC_KEY_ESC, 0}, {IDC_KEY_F7, 56}, {IDC_KEY_F8, 64}, {IDC_KEY_F9, 72}, {IDC_KEY_F10, 80},
    {IDC_KEY_F11, 88}, {IDC_KEY_F12, 96}, {IDC_KEY_GRAVE, 1}, {IDC_KEY_1, 9}, {IDC_KEY_2, 17}, {IDC_KEY_3, 25},
    {IDC_KEY_4, 33}, {IDC_KEY_5, 41}, {IDC_KEY_6, 49}, {IDC_KEY_7, 57}, {IDC_KEY_8, 65}, {IDC_KEY_9, 73},
    {IDC_KEY_0, 81}, {IDC_KEY_MINUS, 89}, {IDC_KEY_EQUALS, 97}, {IDC_KEY_BACKSLASH, 106},
    {IDC_KEY_BACKSPACE, 105}, {IDC_KEY_Q, 10}, {IDC_KEY_W, 18}, {IDC_KEY_E, 26}, {IDC_KEY_R, 34},
    {IDC_KEY_T, 42}, {IDC_KEY_Y, 50}, {IDC_KEY_U, 58}, {IDC_KEY_I, 66}, {IDC_KEY_O, 74}, {IDC_KEY_P, 82},
    {IDC_KEY_LEFT_BRACKET, 90}, {IDC_KEY_RIGHT_BRACKET, 98}, {IDC_KEY_TAB, 2}, {IDC_KEY_A, 11}, {IDC_KEY_S, 19},
    {IDC_KEY_D, 27}, {IDC_KEY_F, 35}, {IDC_KEY_G, 43}, {IDC_KEY_H, 51}, {IDC_KEY_J, 59}, {IDC_KEY_K, 67},
    {IDC_KEY_L, 75}, {IDC_KEY_SEMICOLON, 83}, {IDC_KEY_QUOTE, 91}, {IDC_KEY_CAPS_LOCK, 3}, {IDC_KEY_ENTER, 107},
    {IDC_KEY_Z, 20}, {IDC_KEY_X, 28}, {IDC_KEY_C, 36}, {IDC_KEY_V, 44}, {IDC_KEY_B, 52}, {IDC_KEY_N, 60},
    {IDC_KEY_M, 68}, {IDC_KEY_COMMA, 76}, {IDC_KEY_PERIOD, 84}, {IDC_KEY_SLASH, 92}, {IDC_KEY_RIGHT_SHIFT, 108},
    {IDC_KEY_LEFT_SHIFT, 4}, {IDC_KEY_LEFT_CTRL, 5}, {IDC_KEY_LEFT_WIN, 13}, {IDC_KEY_LEFT_ALT, 21},
    {IDC_KEY_RIGHT_ALT, 53}, {IDC_KEY_RIGHT_WIN, 61}, {IDC_KEY_MENU, 69}, {IDC_KEY_RIGHT_CTRL, 77},
    {IDC_KEY_SPACE, 37}, {IDC_KEY_PRINT_SCREEN, 112}, {IDC_KEY_SCROLL_LOCK, 120}, {IDC_KEY_PAUSE, 128},
    {IDC_KEY_INSERT, 113}, {IDC_KEY_HOME, 121}, {IDC_KEY_PAGE_UP, 129}, {IDC_KEY_DELETE, 114},
    {IDC_KEY_END, 122}, {IDC_KEY_PAGE_DOWN, 130}, {IDC_KEY_LEFT, 133}, {IDC_KEY_DOWN, 141},
    {IDC_KEY_RIGHT, 149}, {IDC_KEY_UP, 132}, {IDC_KEY_NUM_LOCK, 138}, {IDC_KEY_NUM_DIVIDE, 137},
    {IDC_KEY_NUM_MULTIPLY, 139}, {IDC_KEY_NUM_MINUS, 140}, {IDC_KEY_NUM_7, 115}, {IDC_KEY_NUM_8, 123},
    {IDC_KEY_NUM_9, 131}, {IDC_KEY_NUM_PLUS, 141}, {IDC_KEY_NUM_4, 116}, {IDC_KEY_NUM_5, 124},
    {IDC_KEY_NUM_6, 132}, {IDC_KEY_NUM_1, 109}, {IDC_KEY_NUM_2, 117}, {IDC_KEY_NUM_3, 125},
    {IDC_KEY_NUM_ENTER, 133}, {IDC_KEY_NUM_DELETE, 101}, {IDC_KEY_NUM_0, 93}, {IDC_FN, 61},
};
// clang-format on

bool IsUserSet(int set) { return set >= 0 && set < kUserSetCount; }

}  // namespace

bool IsKnownEffect(int effect) { return (effect >= 1 && effect <= kKnownEffects) || effect == kUserEffect; }

// An unknown effect gets the default groups. Effect 3, for example, gets brightness, speed and
// direction, but no user sets.
PanelGroups GroupsOfEffect(int effect) {
  PanelGroups groups;
  if (!IsKnownEffect(effect)) return groups;
  groups.brightness = true;
  // Effects 5, 7 and 25, and the user effect, have no speed control.
  groups.speed = effect != kUserEffect && effect != 5 && effect != 7 && effect != 25;
  switch (effect) {
    case 1:
    case 2:
    case 3:
    case 4:
    case 15:
    case 16:
    case 27:
    case 28: groups.direction = true; break;
    default: break;
  }
  groups.userSets = effect == kUserEffect;
  return groups;
}

const char* DirectionPlaceSuffix(int effect) {
  // Effects 1..3 use suffix "2", effect 12 uses "3", and every other effect uses none.
  if (effect >= 1 && effect <= 3) return "2";
  if (effect == 12) return "3";
  return "";
}

DirectionPictures DirectionPicturesOf(int effect, uint8_t direction) {
  // Any direction other than kDirectionLeft shows the right-hand pictures.
  const bool left = direction == kDirectionLeft;
  switch (effect) {
    case 3:  // spread and converge
      return {left ? "kuosandown.bmp" : "kuosan.bmp", left ? "julong.bmp" : "julongdown.bmp"};
    case 15:  // up and down
      return {left ? "updown.bmp" : "upup.bmp", left ? "downup.bmp" : "downdown.bmp"};
    default: return {left ? "leftdown.bmp" : "leftup.bmp", left ? "rightup.bmp" : "rightdown.bmp"};
  }
}

// The slider runs opposite to the speed: position 0 gives kHighestLevel, and position
// kHighestLevel gives 0.
int SpeedOfPosition(int position) { return kHighestLevel - position; }

const char* SliderPicture(bool speedSlider, int position) {
  static const char* const kPictures[] = {"0.bmp", "1.bmp", "2.bmp", "3.bmp", "4.bmp",  "5.bmp",
                                          "6.bmp", "7.bmp", "8.bmp", "9.bmp", "10.bmp", "11.bmp"};
  const int clamped = std::clamp(position, 0, kHighestLevel);
  // Brightness uses the first kHighestLevel + 1 names and speed uses the names after them; the
  // clamp keeps each slider within its own run.
  return kPictures[(speedSlider ? kHighestLevel + 1 : 0) + clamped];
}

int LedIndexOfKey(int controlId) {
  // The first pair with the control id decides the LED index.
  for (const auto& [id, led] : kLedIndexes) {
    if (id == controlId) return led;
  }
  // -1 marks a control without an LED, which Lit and EditKey treat as nothing to show or edit.
  return -1;
}

LightingModel::LightingModel(device::KeyboardCommands& commands, ProgramState& state)
    : commands_(commands), state_(state) {}

// The profile buttons and the reload set only 0..2; the guard keeps every
// offset inside the mirror whatever the state says.
int LightingModel::PanelProfile() const { return std::clamp(state_.panelProfile.load(), 0, 2); }

bool LightingModel::OffersUserEffect() const {
  return std::find(modes_.begin(), modes_.end(), kUserEffect) != modes_.end();
}

void LightingModel::FollowActiveProfile() {
  const int active = state_.activeProfile.load();
  // With no active profile (-1), the panel stays on its current profile.
  if (active >= 0 && active <= 2) state_.panelProfile = active;
}

int LightingModel::Read(bool quick) {
  // Cleared first, so after a failed settings read OffersUserEffect is false.
  modes_.clear();
  SettingsBlock settings{};
  const int settingsRead = commands_.ReadSettings(settings.data());
  // A failed settings read returns at once, leaving the mirror and the fields untouched.
  if (settingsRead != kDone) return settingsRead;
  state_.mirror.SetSettings(settings);
  for (size_t i = kSettingsModeList; i < settings.size(); ++i) {
    // Every nonzero byte from kSettingsModeList to the end names an offered mode.
    if (settings[i] != 0) modes_.push_back(settings[i]);
  }

  const int profile = PanelProfile();
  // result keeps the first failure; later failures do not replace it.
  int result = commands_.Begin();
  // A quick read skips the user sets, and TakeRecord then leaves the report rate and tool as they
  // are.
  if (!quick && OffersUserEffect()) {
    const device::UserSetsRead sets = device::ReadProfileUserSets(commands_, profile);
    if (sets.result == kDone) {
      state_.mirror.SetUserSets(profile, sets.sets);
    } else if (result == kDone) {
      result = sets.result;
    }
  }
  // Starts from the mirror, so a record that fails to read keeps its previous bytes.
  auto lighting = state_.mirror.Lighting();
  for (int p = 0; p < 3; ++p) {
    const device::LightingRead read = device::ReadLightingRecord(commands_, p);
    if (read.result == kDone) {
      std::copy(read.record.begin(), read.record.end(), lighting.begin() + p * kLightingRecordBytes);
    } else if (result == kDone) {
      result = read.result;
    }
  }
  // End is sent after Begin even when a read failed.
  const int ended = commands_.End();
  state_.mirror.SetLighting(lighting);
  TakeRecord(PanelRecord(), quick);
  // A failure during the reads outranks End's answer.
  return result != kDone ? result : ended;
}

device::LightingRecord LightingModel::PanelRecord() const {
  const auto lighting = state_.mirror.Lighting();
  device::LightingRecord record{};
  // Copies the panel profile's slice: profile 2 starts at 2 * kLightingRecordBytes.
  std::copy_n(lighting.begin() + PanelProfile() * kLightingRecordBytes, record.size(), record.begin());
  return record;
}

void LightingModel::TakeRecord(const device::LightingRecord& record, bool quick) {
  effect_ = record[device::kLightingEffect];
  brightness_ = record[device::kLightingBrightness];
  speed_ = record[device::kLightingSpeed];
  userSet_ = record[device::kLightingUserSet];
  direction_ = record[device::kLightingDirection];
  // A quick take keeps reportRate_ and tool_.
  if (quick) return;
  reportRate_ = record[device::kLightingReportRate];
  tool_ = record[device::kLightingTool];
}

bool LightingModel::Lit(int controlId) const {
  if (!IsUserSet(userSet_)) return false;
  // Every G-key shows LED 0's bit.
  const int led = GKeyNumberOfButton(controlId) >= 0 ? 0 : LedIndexOfKey(controlId);
  if (led < 0) return false;
  const device::UserSets sets = state_.mirror.UserSets(PanelProfile());
  // LED 19 is bit 3 of byte 2 within the set, so set 1 reads byte kUserSetBytes + 2.
  return (sets[userSet_ * kUserSetBytes + led / 8] >> (led % 8)) & 1;
}

int LightingModel::WriteRecord(int offset, const uint8_t* data, int length) {
  auto lighting = state_.mirror.Lighting();
  // The mirror changes before the write, so the panel keeps the value even if sending fails.
  // offset + length must stay within one record.
  std::copy_n(data, length, lighting.begin() + PanelProfile() * kLightingRecordBytes + offset);
  state_.mirror.SetLighting(lighting);
  return device::WriteLightingBytes(commands_, PanelProfile(), offset, data, length);
}

int LightingModel::WriteUserSets(int offset, int length) {
  const device::UserSets sets = state_.mirror.UserSets(PanelProfile());
  // Sends the mirror's bytes, so callers update the mirror first.
  return device::WriteUserSetBytes(commands_, offset, sets.data() + offset, length);
}

int LightingModel::SelectEffect(int effect) {
  // An unknown effect is still stored in effect_, but nothing is written.
  effect_ = effect;
  if (!IsKnownEffect(effect)) return kDone;
  return WriteRecordByte(device::kLightingEffect, static_cast<uint8_t>(effect));
}

int LightingModel::SetBrightness(int brightness) {
  // An unchanged value sends nothing and reports done.
  if (brightness == brightness_) return kDone;
  brightness_ = brightness;
  return WriteRecordByte(device::kLightingBrightness, static_cast<uint8_t>(brightness));
}

int LightingModel::SetSpeed(int speed) {
  if (speed == speed_) return kDone;
  speed_ = speed;
  return WriteRecordByte(device::kLightingSpeed, static_cast<uint8_t>(speed));
}

int LightingModel::SetDirection(uint8_t direction) {
  // Direction and tool are written even when unchanged.
  direction_ = direction;
  return WriteRecordByte(device::kLightingDirection, direction);
}

int LightingModel::SetTool(int tool) {
  tool_ = tool;
  return WriteRecordByte(device::kLightingTool, static_cast<uint8_t>(tool));
}

// The report-rate buttons show the keyboard's rate even when it cannot be read
// back: a rate the keyboard did not take is not kept.
// The keyboard's record decides what happened, not the write's answer: a write
// whose answer was lost may have landed, and one answered as done may not have
// been kept.
int LightingModel::SetReportRate(int index) {
  // Writes first, then reads the record back to see what the keyboard kept.
  const int written = WriteRecordByte(device::kLightingReportRate, static_cast<uint8_t>(index));
  const int profile = PanelProfile();
  const device::LightingRead read = device::ReadLightingRecord(commands_, profile);
  // If the read-back fails, a failed write's answer wins; otherwise the read's failure is
  // returned.
  if (read.result != kDone) return written != kDone ? written : read.result;
  auto lighting = state_.mirror.Lighting();
  std::copy(read.record.begin(), read.record.end(), lighting.begin() + profile * kLightingRecordBytes);
  state_.mirror.SetLighting(lighting);
  reportRate_ = read.record[device::kLightingReportRate];
  // Success means the keyboard's record holds the index, whatever the write answered.
  if (reportRate_ == index) return kDone;
  // A write answered as done whose value was not kept reports kRefused.
  return written != kDone ? written : device::kRefused;
}

int LightingModel::SelectUserSet(int set) {
  // A set outside 0..kUserSetCount-1 leaves userSet_ unchanged and reports done.
  if (!IsUserSet(set)) return kDone;
  userSet_ = set;
  return WriteRecordByte(device::kLightingUserSet, static_cast<uint8_t>(set));
}

int LightingModel::FillUserSet(bool lit) {
  if (!IsUserSet(userSet_)) return kDone;
  device::UserSets sets = state_.mirror.UserSets(PanelProfile());
  // 0xFF lights every key of the current set, and 0x00 darkens them all; only that set's bytes are
  // sent.
  std::fill_n(sets.begin() + userSet_ * kUserSetBytes, kUserSetBytes, lit ? 0xFF : 0x00);
  state_.mirror.SetUserSets(PanelProfile(), sets);
  return WriteUserSets(userSet_ * kUserSetBytes, kUserSetBytes);
}

int LightingModel::EditKey(int controlId) {
  const int led = LedIndexOfKey(controlId);
  // Key edits apply only under the user effect, for a key with an LED and a valid set; any other
  // case reports done without change.
  if (effect_ != kUserEffect || led < 0 || !IsUserSet(userSet_)) return kDone;
  device::UserSets sets = state_.mirror.UserSets(PanelProfile());
  const int offset = userSet_ * kUserSetBytes + led / 8;
  const auto bit = static_cast<uint8_t>(1u << (led % 8));
  // The eraser clears the key's bit, and any other tool sets it.
  sets[offset] = tool_ == kEraser ? sets[offset] & ~bit : sets[offset] | bit;
  state_.mirror.SetUserSets(PanelProfile(), sets);
  return WriteUserSets(offset, 1);
}

int LightingModel::Reset() {
  // Effect 1 is selected first; keep then holds the first failure of the later writes.
  int result = SelectEffect(1);
  const auto keep = [&result](int next) {
    if (result == kDone) result = next;
  };
  if (OffersUserEffect()) {
    // Factory user sets replace the panel profile's sets only when the keyboard offers the user
    // effect.
    state_.mirror.SetUserSets(PanelProfile(), FactoryUserSets());
    keep(WriteUserSets(0, kResetUserSetBytes));
  }
  // The factory record overwrites the panel profile's record from offset 0 in both the mirror and
  // the keyboard.
  keep(WriteRecord(0, FactoryLightingRecord().data(), kFactoryLightingBytes));
  device::LightingRecord record = PanelRecord();
  device::TakeAsPanelReads(record);
  // A full take, so the report rate and tool also follow the reset record.
  TakeRecord(record, false);
  return result;
}

}  // namespace tavrel::mainwnd
