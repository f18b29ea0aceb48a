// The profile store's operations on the program's record: the cache file that
// mirrors the keyboard, reload from the keyboard, import, Apply's save and
// upload, and the switch between on-board profiles.
#pragma once
#include <string>

#include "device/keyboard_commands.h"
#include "model/program_state.h"
#include "model/text_source.h"
#include "profile/store_ui.h"

namespace tavrel {

class ProfileStore {
 public:
  // `baseFolder` is the user's local application-data folder; empty for a store
  // that keeps no cache file (the command-line tool).
  ProfileStore(ProgramState& state, device::KeyboardCommands& commands, const TextSource& texts,
               StoreUi& ui, std::string baseFolder);

  std::string CachePath() const;
  // Writes the record to the cache file, only when that file exists; 1 when written.
  int SaveToCache();
  // Writes the record to a profile file (export); true on success.
  bool Export(const std::string& path);
  int Validate(const std::string& path);

  // Snapshot of the keyboard into the cache file and load it, or the default
  // record when the keyboard cannot be read; then the key view is refreshed.
  void ReloadFromKeyboard(bool quiet);

  // Restore: validate, load, save to cache, upload all profiles, refresh. 1 when
  // the file was loaded and uploaded; 0 when it was refused or the upload failed.
  int Import(const std::string& path);
  // Save to cache and upload the active profile with the macros; 1 when both worked.
  int Apply();
  // Uploads and shows the upload's message, if any; the upload's result.
  int Upload(bool allProfiles);

  int GetActiveProfile();
  void SetActiveProfile(int index);
  // The user-level switch with its prompts; 1 when switched, 0 when refused.
  int SwitchProfile(int index);
  void ShowProfile();

 private:
  // Replaces the record with the file's contents, or the default record when
  // the file cannot be loaded. The caller holds the profile lock.
  void LoadOrDefault(const std::string& path);

  ProgramState& state_;
  device::KeyboardCommands& commands_;
  const TextSource& texts_;
  StoreUi& ui_;
  std::string baseFolder_;
  bool switchPromptShowing_ = false;
};

}  // namespace tavrel
