#include "mainwnd/lighting_model.h"

#include <algorithm>
#include <utility>

#include "mainwnd/key_buttons.h"
#include "model/program_state.h"

namespace tavrel::mainwnd {
namespace {

using device::kDone;

constexpr int kKnownEffects = 28;
// The reset sends all ten sets, so the panel's copy is what the keyboard holds.
constexpr int kResetUserSetBytes = kUserSetCount * kUserSetBytes;

// Control id of each key button (and Fn) with its LED index.
constexpr std::pair<int, int> kLedIndexes[] = {
    {1010, 8},    {1011, 16},   {1012, 24},   {1013, 32},   {1014, 40},   {1015, 48},   {1022, 0},
    {1023, 56},   {1024, 64},   {1025, 72},   {1026, 80},   {1027, 88},   {1028, 96},   {1029, 1},
    {1030, 9},    {1031, 17},   {1032, 25},   {1033, 33},   {1034, 41},   {1035, 49},   {1036, 57},
    {1037, 65},   {1038, 73},   {1039, 81},   {1040, 89},   {1041, 97},   {1042, 106},  {1043, 105},
    {1044, 10},   {1045, 18},   {1046, 26},   {1047, 34},   {1048, 42},   {1049, 50},   {1050, 58},
    {1051, 66},   {1052, 74},   {1053, 82},   {1054, 90},   {1055, 98},   {1056, 2},    {1058, 11},
    {1059, 19},   {1060, 27},   {1061, 35},   {1062, 43},   {1063, 51},   {1064, 59},   {1065, 67},
    {1066, 75},   {1067, 83},   {1068, 91},   {1069, 3},    {1070, 107},  {1071, 20},   {1072, 28},
    {1073, 36},   {1074, 44},   {1075, 52},   {1076, 60},   {1077, 68},   {1078, 76},   {1079, 84},
    {1080, 92},   {1081, 108},  {1082, 4},    {1083, 5},    {1084, 13},   {1085, 21},   {1086, 53},
    {1087, 61},   {1088, 69},   {1089, 77},   {1090, 37},   {1091, 112},  {1092, 120},  {1093, 128},
    {1094, 113},  {1095, 121},  {1096, 129},  {1097, 114},  {1098, 122},  {1099, 130},  {1100, 133},
    {1101, 141},  {1102, 149},  {1103, 132},  {1104, 138},  {1105, 137},  {1106, 139},  {1107, 140},
    {1108, 115},  {1109, 123},  {1110, 131},  {1111, 141},  {1112, 116},  {1113, 124},  {1114, 132},
    {1115, 109},  {1116, 117},  {1117, 125},  {1118, 133},  {1119, 101},  {1120, 93},   {kFnButton, 61},
};

bool IsUserSet(int set) { return set >= 0 && set < kUserSetCount; }

}  // namespace

bool IsKnownEffect(int effect) { return (effect >= 1 && effect <= kKnownEffects) || effect == kUserEffect; }

PanelGroups GroupsOfEffect(int effect) {
  PanelGroups groups;
  if (!IsKnownEffect(effect)) return groups;
  groups.brightness = true;
  groups.speed = effect != kUserEffect && effect != 5 && effect != 7 && effect != 25;
  switch (effect) {
    case 1: case 2: case 3: case 4: case 15: case 16: case 27: case 28:
      groups.direction = true;
      break;
    default:
      break;
  }
  groups.userSets = effect == kUserEffect;
  return groups;
}

const char* DirectionPlaceSuffix(int effect) {
  if (effect >= 1 && effect <= 3) return "2";
  if (effect == 12) return "3";
  return "";
}

DirectionPictures DirectionPicturesOf(int effect, uint8_t direction) {
  const bool left = direction == kDirectionLeft;
  switch (effect) {
    case 3:  // spread and converge
      return {left ? "kuosandown.bmp" : "kuosan.bmp", left ? "julong.bmp" : "julongdown.bmp"};
    case 15:  // up and down
      return {left ? "updown.bmp" : "upup.bmp", left ? "downup.bmp" : "downdown.bmp"};
    default:
      return {left ? "leftdown.bmp" : "leftup.bmp", left ? "rightup.bmp" : "rightdown.bmp"};
  }
}

int SpeedOfPosition(int position) { return kHighestLevel - position; }

const char* SliderPicture(bool speedSlider, int position) {
  static const char* const kPictures[] = {"0.bmp", "1.bmp", "2.bmp", "3.bmp", "4.bmp",  "5.bmp",
                                          "6.bmp", "7.bmp", "8.bmp", "9.bmp", "10.bmp", "11.bmp"};
  const int clamped = std::clamp(position, 0, kHighestLevel);
  return kPictures[(speedSlider ? kHighestLevel + 1 : 0) + clamped];
}

int LedIndexOfKey(int controlId) {
  for (const auto& [id, led] : kLedIndexes) {
    if (id == controlId) return led;
  }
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

int LightingModel::Read(bool quick) {
  modes_.clear();
  SettingsBlock settings{};
  const int settingsRead = commands_.ReadSettings(settings.data());
  if (settingsRead != kDone) return settingsRead;
  state_.mirror.SetSettings(settings);
  for (size_t i = kSettingsModeList; i < settings.size(); ++i) {
    if (settings[i] != 0) modes_.push_back(settings[i]);
  }

  const int profile = PanelProfile();
  int result = commands_.Begin();
  if (!quick && OffersUserEffect()) {
    const device::UserSetsRead sets = device::ReadProfileUserSets(commands_, profile);
    if (sets.result == kDone) {
      state_.mirror.SetUserSets(profile, sets.sets);
    } else if (result == kDone) {
      result = sets.result;
    }
  }
  auto lighting = state_.mirror.Lighting();
  for (int p = 0; p < 3; ++p) {
    const device::LightingRead read = device::ReadLightingRecord(commands_, p);
    if (read.result == kDone) {
      std::copy(read.record.begin(), read.record.end(), lighting.begin() + p * kLightingRecordBytes);
    } else if (result == kDone) {
      result = read.result;
    }
  }
  const int ended = commands_.End();
  state_.mirror.SetLighting(lighting);
  TakeRecord(PanelRecord(), quick);
  return result != kDone ? result : ended;
}

device::LightingRecord LightingModel::PanelRecord() const {
  const auto lighting = state_.mirror.Lighting();
  device::LightingRecord record{};
  std::copy_n(lighting.begin() + PanelProfile() * kLightingRecordBytes, record.size(), record.begin());
  return record;
}

void LightingModel::TakeRecord(const device::LightingRecord& record, bool quick) {
  effect_ = record[device::kLightingEffect];
  brightness_ = record[device::kLightingBrightness];
  speed_ = record[device::kLightingSpeed];
  userSet_ = record[device::kLightingUserSet];
  direction_ = record[device::kLightingDirection];
  if (quick) return;
  reportRate_ = record[device::kLightingReportRate];
  tool_ = record[device::kLightingTool];
}

bool LightingModel::Lit(int controlId) const {
  if (!IsUserSet(userSet_)) return false;
  const int led = GKeyNumberOfButton(controlId) >= 0 ? 0 : LedIndexOfKey(controlId);
  if (led < 0) return false;
  const device::UserSets sets = state_.mirror.UserSets(PanelProfile());
  return (sets[userSet_ * kUserSetBytes + led / 8] >> (led % 8)) & 1;
}

int LightingModel::WriteRecord(int offset, const uint8_t* data, int length) {
  auto lighting = state_.mirror.Lighting();
  std::copy_n(data, length, lighting.begin() + PanelProfile() * kLightingRecordBytes + offset);
  state_.mirror.SetLighting(lighting);
  return device::WriteLightingBytes(commands_, PanelProfile(), offset, data, length);
}

int LightingModel::WriteUserSets(int offset, int length) {
  const device::UserSets sets = state_.mirror.UserSets(PanelProfile());
  return device::WriteUserSetBytes(commands_, offset, sets.data() + offset, length);
}

int LightingModel::SelectEffect(int effect) {
  effect_ = effect;
  if (!IsKnownEffect(effect)) return kDone;
  return WriteRecordByte(device::kLightingEffect, static_cast<uint8_t>(effect));
}

int LightingModel::SetBrightness(int brightness) {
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
  const int written = WriteRecordByte(device::kLightingReportRate, static_cast<uint8_t>(index));
  const int profile = PanelProfile();
  const device::LightingRead read = device::ReadLightingRecord(commands_, profile);
  if (read.result != kDone) return written != kDone ? written : read.result;
  auto lighting = state_.mirror.Lighting();
  std::copy(read.record.begin(), read.record.end(), lighting.begin() + profile * kLightingRecordBytes);
  state_.mirror.SetLighting(lighting);
  reportRate_ = read.record[device::kLightingReportRate];
  if (reportRate_ == index) return kDone;
  return written != kDone ? written : device::kRefused;
}

int LightingModel::SelectUserSet(int set) {
  if (!IsUserSet(set)) return kDone;
  userSet_ = set;
  return WriteRecordByte(device::kLightingUserSet, static_cast<uint8_t>(set));
}

int LightingModel::FillUserSet(bool lit) {
  if (!IsUserSet(userSet_)) return kDone;
  device::UserSets sets = state_.mirror.UserSets(PanelProfile());
  std::fill_n(sets.begin() + userSet_ * kUserSetBytes, kUserSetBytes, lit ? 0xFF : 0x00);
  state_.mirror.SetUserSets(PanelProfile(), sets);
  return WriteUserSets(userSet_ * kUserSetBytes, kUserSetBytes);
}

int LightingModel::EditKey(int controlId) {
  const int led = LedIndexOfKey(controlId);
  if (effect_ != kUserEffect || led < 0 || !IsUserSet(userSet_)) return kDone;
  device::UserSets sets = state_.mirror.UserSets(PanelProfile());
  const int offset = userSet_ * kUserSetBytes + led / 8;
  const auto bit = static_cast<uint8_t>(1u << (led % 8));
  sets[offset] = tool_ == kEraser ? sets[offset] & ~bit : sets[offset] | bit;
  state_.mirror.SetUserSets(PanelProfile(), sets);
  return WriteUserSets(offset, 1);
}

int LightingModel::Reset() {
  int result = SelectEffect(1);
  const auto keep = [&result](int next) {
    if (result == kDone) result = next;
  };
  if (OffersUserEffect()) {
    state_.mirror.SetUserSets(PanelProfile(), FactoryUserSets());
    keep(WriteUserSets(0, kResetUserSetBytes));
  }
  keep(WriteRecord(0, FactoryLightingRecord().data(), kFactoryLightingBytes));
  device::LightingRecord record = PanelRecord();
  device::TakeAsPanelReads(record);
  TakeRecord(record, false);
  return result;
}

}  // namespace tavrel::mainwnd
