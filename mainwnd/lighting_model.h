// The lighting panel's rules and state, apart from its controls: the keyboard's
// mode list, the shown profile's lighting record and user sets, which controls
// each effect shows, and the write each change sends to the keyboard. Nothing
// of the lighting lives in the profile record: every change goes to the
// keyboard at once, and the keyboard mirror keeps what was read and written.
#pragma once
#include <array>
#include <cstdint>
#include <vector>

#include "device/keyboard_commands.h"
#include "device/lighting.h"
#include "model/lighting_defaults.h"

namespace tavrel {
struct ProgramState;
}

namespace tavrel::mainwnd {

constexpr int kUserEffect = 254;
constexpr int kHighestLevel = 5;  // brightness and speed run 0..5
constexpr uint8_t kDirectionLeft = 255;
constexpr uint8_t kDirectionRight = 0;
enum Tool : int { kPen = 0, kEraser = 1 };

// Effects 1 to 28 and the user effect.
bool IsKnownEffect(int effect);

// The groups of panel controls an effect shows besides the effect list (all
// false for an unknown one).
struct PanelGroups {
  bool brightness = false;
  bool speed = false;
  bool direction = false;
  bool userSets = false;  // clear-set, fill-set, tools and the user-set list
};
PanelGroups GroupsOfEffect(int effect);

// Suffix of the direction controls' skin keys for an effect: "", "2" or "3".
const char* DirectionPlaceSuffix(int effect);
// The picture files of the left and right direction pictures: the effect's
// family, with the side of `direction` selected.
struct DirectionPictures {
  const char* left;
  const char* right;
};
DirectionPictures DirectionPicturesOf(int effect, uint8_t direction);

// Speed slider: position 0 (left) is the fastest, 5; the rule is its own inverse.
int SpeedOfPosition(int position);
// The picture of a slider at a position: "0.bmp".."5.bmp" for brightness,
// "6.bmp".."11.bmp" for speed.
const char* SliderPicture(bool speedSlider, int position);

// LED index of a key button or the Fn button in the keyboard's numbering; -1
// for any other control. Three pairs of keys share an index.
int LedIndexOfKey(int controlId);

// The panel's state for the panel profile (the profile whose lighting is shown,
// ProgramState::panelProfile). Each change returns the result code of its
// writes (1 done, also when nothing needed writing); the state shows the new
// value whatever the keyboard answered, so a caller that sees a failure reads
// the keyboard again.
class LightingModel {
 public:
  LightingModel(device::KeyboardCommands& commands, ProgramState& state);

  // Reads the mode list, the three lighting records and, when the user effect
  // is offered, the panel profile's user sets. The quick read skips the user
  // sets and keeps the report rate and the tool. When the settings cannot be
  // read the mode list is empty, nothing else changes and the result is that
  // of the settings read.
  int Read(bool quick);
  // The panel profile becomes the keyboard's active profile, when one is known.
  void FollowActiveProfile();

  const std::vector<int>& Modes() const { return modes_; }
  bool OffersUserEffect() const;
  int Effect() const { return effect_; }
  int Brightness() const { return brightness_; }
  int Speed() const { return speed_; }
  uint8_t Direction() const { return direction_; }
  int UserSet() const { return userSet_; }
  int ToolInUse() const { return tool_; }
  int ReportRate() const { return reportRate_; }
  // Whether a key, Fn or G-key button shows lit in the selected user set; the
  // G-keys have no LED of their own and show bit 0.
  bool Lit(int controlId) const;

  // An unknown effect is taken but not sent.
  int SelectEffect(int effect);
  // Same values as the current ones send nothing. A report rate the keyboard
  // did not take is not kept.
  int SetBrightness(int brightness);
  int SetSpeed(int speed);
  int SetDirection(uint8_t direction);
  int SetTool(int tool);
  int SetReportRate(int index);
  // Sets 0..9 are selected and written; any other is ignored.
  int SelectUserSet(int set);
  // Every LED of the selected set off (clear) or on (fill).
  int FillUserSet(bool lit);
  // With the user effect: the pen lights the key's LED in the selected set,
  // the eraser puts it out. Other effects, and buttons that are no key or Fn
  // (G-keys included), change nothing.
  int EditKey(int controlId);
  // Effect 1, the default user sets (when offered, with set 0 selected) and
  // the default record.
  int Reset();

 private:
  int PanelProfile() const;
  // Takes the panel profile's record as the panel's state.
  void TakeRecord(const device::LightingRecord& record, bool quick);
  device::LightingRecord PanelRecord() const;
  // Writes bytes of the panel profile's record and keeps the mirror equal.
  int WriteRecord(int offset, const uint8_t* data, int length);
  int WriteRecordByte(int offset, uint8_t value) { return WriteRecord(offset, &value, 1); }
  int WriteUserSets(int offset, int length);

  device::KeyboardCommands& commands_;
  ProgramState& state_;
  std::vector<int> modes_;
  int effect_ = 1;
  int brightness_ = 0;
  int speed_ = 0;
  uint8_t direction_ = kDirectionRight;
  int userSet_ = 0;
  int tool_ = kPen;
  int reportRate_ = 0;
};

}  // namespace tavrel::mainwnd
