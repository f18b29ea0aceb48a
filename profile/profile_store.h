// The profile store's operations on the program's record: the cache file that
// mirrors the keyboard, reload from the keyboard, import, Apply's save and
// upload, and the switch between on-board profiles.
#pragma once
#include <string>
#include <vector>

#include "device/keyboard_commands.h"
#include "device/upload.h"
#include "model/program_state.h"
#include "model/text_source.h"
#include "profile/store_ui.h"

namespace tavrel {
struct FileFault;

// What Apply (or a restore) did, so the user can be told what failed.
struct ApplyOutcome {
  bool saved = false;  // the cache file was written, or the store keeps none
  device::UploadResult upload;
  bool Done() const { return saved && upload.result == 1; }
};

// The message for a failed outcome: what failed and why, one line each, then
// that the changes are kept; empty when the outcome is done.
std::u16string ApplyFailureText(const ApplyOutcome& outcome, const std::string& cachePath, const TextSource& texts);
// The line that says why an upload failed (the fit check, the keyboard's
// answer, or a read-back that found other bytes than were sent, with where);
// empty when it did not fail.
std::u16string UploadFailureReason(const device::UploadResult& upload, const TextSource& texts);

// The message for keys assigned something that this keyboard has no position
// for: their names, and that the profile keeps them though the keyboard cannot
// play them.
std::u16string KeysNotOnKeyboardText(const std::vector<KeyCode>& keys, const TextSource& texts);

class ProfileStore {
 public:
  // `baseFolder` is the user's local application-data folder; empty for a store
  // that keeps no cache file (the command-line tool).
  ProfileStore(ProgramState& state, device::KeyboardCommands& commands, const TextSource& texts, StoreUi& ui,
               std::string baseFolder);

  std::string CachePath() const;
  // Writes the record to the cache file, only when that file exists; 1 when written.
  int SaveToCache();
  // Whether this store keeps a cache file at all (the command-line tool does not).
  bool KeepsCache() const { return !baseFolder_.empty(); }
  // Writes the record to a profile file (export); true on success.
  bool Export(const std::string& path);

  // The record takes what the keyboard holds, and so does the cache file when
  // the whole keyboard was read; without a readable key table the record is
  // the default one. When only the macros could not be read, the record keeps
  // the key tables, the user is told and the cache stays as it was. Then the
  // key view is refreshed.
  void ReloadFromKeyboard(bool quiet);
  // The keyboard arrived: reload the record from it, unless the window holds
  // changes not applied yet (an Apply that failed or was cut short by the
  // unplug). Those stay, the window stays modified so Apply can write them,
  // and the user is told that the keyboard differs from the window.
  void ReloadAtArrival();

  // Restore: validate, load into a new record, check that its macros fit the
  // keyboard, then replace the record with it, save to cache, upload all
  // profiles and refresh. kImportRefused leaves the record, the cache and the
  // keyboard as they were and tells the user why, in one message
  // ("MAIN_PROMPT_INPORT"); kImportNotApplied loaded the file but the save or
  // the upload failed (`outcome` says which), so the record differs from the
  // keyboard and the window stays modified.
  enum ImportResult { kImportDone = 1, kImportRefused = 0, kImportNotApplied = -1 };
  ImportResult Import(const std::string& path, ApplyOutcome* outcome = nullptr);
  // The same from a record already loaded, without a message: a refusal (the
  // macros do not fit) gives its fault in `refusal`.
  ImportResult ImportRecord(ProfileRecord loaded, ApplyOutcome* outcome = nullptr, FileFault* refusal = nullptr);
  // Save to cache and upload the active profile with the macros.
  ApplyOutcome Apply();
  // Uploads and shows the upload's message, if any.
  device::UploadResult Upload(bool allProfiles);

  // The profile-name button's caption: "DEFAULT_PROFILE_NAME" while the active
  // profile is unknown, else the name of its cache file without the extension.
  std::u16string ProfileCaption() const;

  int GetActiveProfile();
  void SetActiveProfile(int index);
  // The user-level switch with its prompts; 1 when switched, 0 when refused.
  int SwitchProfile(int index);
  void ShowProfile();

 private:
  // Replaces the record with the file's contents, or the default record when
  // the file cannot be loaded.
  void LoadOrDefault(const std::string& path);
  void RefreshKeyViewHeld();

  ProgramState& state_;
  device::KeyboardCommands& commands_;
  const TextSource& texts_;
  StoreUi& ui_;
  std::string baseFolder_;
  bool switchPromptShowing_ = false;
};

}  // namespace tavrel
