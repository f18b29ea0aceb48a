/*
 * Gets and sets the keyboard's active profile through its settings block, with state.activeProfile
 * as a cache: a successful read fills it and a write replaces it.
 */
#include "device/active_profile.h"

namespace tavrel::device {

int GetActiveProfile(ProgramState& state, KeyboardCommands& commands) {
  const int cached = state.activeProfile.load();
  if (cached != -1) return cached;
  SettingsBlock settings{};
  if (commands.ReadSettings(settings.data()) != kDone) return -1;
  state.activeProfile = settings[kSettingsActiveProfile];
  return settings[kSettingsActiveProfile];
}

void SetActiveProfile(ProgramState& state, KeyboardCommands& commands, int index) {
  if (index < 0) return;
  SettingsBlock settings{};
  if (commands.ReadSettings(settings.data()) != kDone) return;
  settings[kSettingsActiveProfile] = static_cast<uint8_t>(index);
  // After a failed write the keyboard's profile is uncertain, so the cache goes back to -1 and the
  // next get reads the keyboard again.
  state.activeProfile = commands.WriteSettings(settings.data()) == kDone ? index : -1;
}

}  // namespace tavrel::device
