#include "profile/profile_store.h"

#include "device/active_profile.h"
#include "device/upload.h"
#include "macro/macro_area.h"
#include "model/key_names.h"
#include "model/text_format.h"
#include "model/file_io.h"
#include "profile/keyboard_snapshot.h"
#include "profile/profile_file.h"
#include "profile/profile_paths.h"
#include "profile/profile_rows.h"

namespace tavrel {

namespace {

// The text that tells the user how the macros met the keyboard's capacity;
// null when they fitted with their names.
const char* MacroFitMessageKey(MacroFit fit) {
  switch (fit) {
    case MacroFit::kRefuse: return "EXTRA_MACRO_TOO_LONG";
    case MacroFit::kWithoutNames: return "EXTRA_PROFILE_SPACE_TIGHT";
    case MacroFit::kWithNames: break;
  }
  return nullptr;
}

// "A, G1 (B), ..." in the user's language.
std::u16string KeyNameList(const std::vector<KeyCode>& keys, const TextSource& texts) {
  std::u16string names;
  for (const KeyCode key : keys) names += (names.empty() ? u"" : u", ") + KeyName(texts, key);
  return names;
}

}  // namespace

ProfileStore::ProfileStore(ProgramState& state, device::KeyboardCommands& commands, const TextSource& texts,
                           StoreUi& ui, std::string baseFolder)
    : state_(state), commands_(commands), texts_(texts), ui_(ui), baseFolder_(std::move(baseFolder)) {}

std::string ProfileStore::CachePath() const {
  return baseFolder_.empty() ? std::string() : tavrel::CachePath(baseFolder_, 0);
}

int ProfileStore::SaveToCache() {
  const std::string path = CachePath();
  if (path.empty() || !FileExists(path)) return 0;
  // Writing fills in the header's counts.
  return state_.record.Edit([&](ProfileRecord& record) { return WriteProfileFile(record, path) ? 1 : 0; });
}

bool ProfileStore::Export(const std::string& path) {
  return state_.record.Edit([&](ProfileRecord& record) { return WriteProfileFile(record, path); });
}

void ProfileStore::LoadOrDefault(const std::string& path) {
  state_.record.Edit([&](ProfileRecord& record) {
    FreeRecord(record);
    if (path.empty() || LoadProfileFile(path, record).result != kFileValid) BuildDefaultRecord(record);
  });
}

// The view's refresh reads the record several times: it sees one record throughout.
void ProfileStore::RefreshKeyViewHeld() {
  state_.record.Read([&](const ProfileRecord&) { ui_.RefreshKeyView(state_.activeProfile); });
}

void ProfileStore::ReloadFromKeyboard(bool quiet) {
  const std::string cache = CachePath();
  if (KeepsCache()) {
    EnsureProfileFolder(baseFolder_);
    // The program is the cache's one writer, and none of its writes is under way.
    RemoveLeftoverTemporaries(cache);
  }
  ProfileRecord read;
  KeyboardRead got = KeyboardRead::kUnreadable;
  const bool attached = GetActiveProfile() >= 0;
  if (attached) got = ReadKeyboard(state_, commands_, texts_, read);
  // The cache mirrors the keyboard: it takes only a whole keyboard, so a macro
  // area that could not be read costs no macro the cache still holds.
  if (got == KeyboardRead::kComplete && KeepsCache()) WriteProfileFile(read, cache);
  state_.record.Edit([&](ProfileRecord& record) {
    if (got == KeyboardRead::kUnreadable) {
      FreeRecord(record);
      BuildDefaultRecord(record);
    } else {
      record = std::move(read);
    }
    ui_.RefreshKeyView(state_.activeProfile);
  });
  if (got == KeyboardRead::kMacrosUnreadable) {
    ui_.ShowMessage("PROFILE_MACROS_UNREADABLE", texts_.Text("PROFILE_MACROS_UNREADABLE"));
  }
  // The window now shows defaults, not the keyboard: an Apply would write them.
  // A keyboard that left meanwhile was not unreadable, only gone.
  SettingsBlock settings{};
  if (attached && got == KeyboardRead::kUnreadable && commands_.ReadSettings(settings.data()) == device::kDone) {
    ui_.ShowMessage("PROFILE_KEYS_UNREADABLE", texts_.Text("PROFILE_KEYS_UNREADABLE"));
  }
  if (!quiet) ui_.SetModified(false);
}

void ProfileStore::ReloadAtArrival() {
  if (!ui_.HasUnsavedChanges()) return ReloadFromKeyboard(false);
  ui_.ShowMessage("PROFILE_PENDING_KEPT", texts_.Text("PROFILE_PENDING_KEPT"));
  RefreshKeyViewHeld();
}

device::UploadResult ProfileStore::Upload(bool allProfiles) {
  // The record stays as uploaded until the messages about it are out.
  return state_.record.Read([&](const ProfileRecord&) {
    const device::UploadResult upload = device::Upload(state_, commands_, allProfiles);
    const char* messageKey = upload.macroFit ? MacroFitMessageKey(*upload.macroFit) : nullptr;
    if (messageKey) ui_.ShowMessage(messageKey, texts_.Text(messageKey));
    // Once per upload, whatever else it says: the rest was written.
    if (!upload.keysWithoutPosition.empty()) {
      ui_.ShowMessage("KEYS_NOT_ON_KEYBOARD", KeysNotOnKeyboardText(upload.keysWithoutPosition, texts_));
    }
    if (!upload.keysWithoutMacro.empty()) {
      ui_.ShowMessage("KEYS_MACRO_MISSING",
                      FormatText(texts_.Text("KEYS_MACRO_MISSING"), KeyNameList(upload.keysWithoutMacro, texts_)));
    }
    return upload;
  });
}

ProfileStore::ImportResult ProfileStore::Import(const std::string& path, ApplyOutcome* outcome) {
  // Checked and loaded in one read. A file can pass the header's check and
  // still not load (its length fields promise more than it holds): the user's
  // record is replaced only by a loaded one.
  ProfileRecord loaded;
  Validation read = LoadProfileFile(path, loaded);
  const ImportResult result =
      read.result == kFileValid ? ImportRecord(std::move(loaded), outcome, &read.fault) : kImportRefused;
  if (result == kImportRefused) {
    ui_.ShowMessage("MAIN_PROMPT_INPORT", FormatTexts(texts_.Text("MAIN_PROMPT_INPORT"),
                                                      {Utf16FromUtf8(path), FaultText(read.fault, texts_)}));
  }
  return result;
}

ProfileStore::ImportResult ProfileStore::ImportRecord(ProfileRecord loaded, ApplyOutcome* outcome, FileFault* refusal) {
  // Refused as the upload would refuse it, but before the record, the cache or
  // the keyboard changes.
  const MacroAreaSizes sizes = ComputeMacroAreaSizes(loaded.macros);
  const uint32_t capacity = state_.mirror.macroCapacity;
  if (CheckMacroFit(sizes, capacity).fit == MacroFit::kRefuse) {
    if (refusal) *refusal = {"PROFILE_FILE_MACROS_TOO_LARGE", {sizes.withoutNames, capacity}};
    return kImportRefused;
  }
  // One hold from the replacement to the refresh: no other use of the record
  // comes between the file's contents and what the keyboard was given.
  return state_.record.Edit([&](ProfileRecord& record) {
    FreeRecord(record);
    record = std::move(loaded);
    ApplyOutcome result;
    result.saved = SaveToCache() == 1 || !KeepsCache();
    result.upload = Upload(true);
    ui_.RefreshKeyView(state_.activeProfile);
    ui_.SetModified(!result.Done());
    if (outcome) *outcome = result;
    return result.Done() ? kImportDone : kImportNotApplied;
  });
}

ApplyOutcome ProfileStore::Apply() {
  // The cache and the keyboard are given the same record.
  return state_.record.Edit([&](ProfileRecord&) {
    ApplyOutcome outcome;
    outcome.saved = SaveToCache() == 1 || !KeepsCache();
    outcome.upload = Upload(false);
    return outcome;
  });
}

std::u16string UploadFailureReason(const device::UploadResult& upload, const TextSource& texts) {
  if (upload.result == 1) return std::u16string();
  const int code = upload.lastWrite;
  if (upload.macroFit == MacroFit::kRefuse) return texts.Text("MAIN_APPLY_MACROS_TOO_LARGE");
  if (upload.unknownActiveProfile) {
    return FormatNumber(texts.Text("MAIN_APPLY_UNKNOWN_PROFILE"), *upload.unknownActiveProfile + 1);
  }
  if (const auto& mismatch = upload.mismatch) {
    if (mismatch->readResult != device::kDone) {
      return FormatNumber(texts.Text("MAIN_APPLY_VERIFY_UNREADABLE"), mismatch->readResult);
    }
    if (mismatch->key != 0) {
      return FormatText(FormatNumber(texts.Text("MAIN_APPLY_VERIFY_KEY_MEANING"), mismatch->page + 1),
                        KeyName(texts, mismatch->key));
    }
    const auto offset = static_cast<long long>(mismatch->offset);
    const std::u16string separator = GroupSeparator(texts);
    if (mismatch->page == device::kMacroAreaPage) {
      return FormatNumber(texts.Text("MAIN_APPLY_VERIFY_MACROS"), offset, separator);
    }
    return FormatNumber(FormatNumber(texts.Text("MAIN_APPLY_VERIFY_KEYS"), mismatch->page + 1), offset, separator);
  }
  if (code == device::kRefused) return texts.Text("MAIN_APPLY_SERVICE_REFUSED");
  if (code == device::kStatusFF || code == device::kStatusFE) {
    return FormatNumber(texts.Text("MAIN_APPLY_KEYBOARD_ERROR"), code);
  }
  return texts.Text("MAIN_APPLY_NO_ANSWER");
}

std::u16string KeysNotOnKeyboardText(const std::vector<KeyCode>& keys, const TextSource& texts) {
  return FormatText(texts.Text(keys.size() == 1 ? "KEYS_NOT_ON_KEYBOARD_ONE" : "KEYS_NOT_ON_KEYBOARD"),
                    KeyNameList(keys, texts));
}

std::u16string ApplyFailureText(const ApplyOutcome& outcome, const std::string& cachePath, const TextSource& texts) {
  if (outcome.Done()) return std::u16string();
  std::u16string text = texts.Text("MAIN_APPLY_FAILED");
  auto line = [&](const std::u16string& reason) { text += u"\n" + reason; };
  if (!outcome.saved) line(FormatText(texts.Text("MAIN_APPLY_CACHE_FAILED"), Utf16FromUtf8(cachePath)));
  if (outcome.upload.result != 1) line(UploadFailureReason(outcome.upload, texts));
  line(texts.Text("MAIN_APPLY_CHANGES_KEPT"));
  return text;
}

std::u16string ProfileStore::ProfileCaption() const {
  const int active = state_.activeProfile.load();
  if (active < 0 || active >= kProfileCount || baseFolder_.empty()) return texts_.Text("DEFAULT_PROFILE_NAME");
  return SplitProfilePath(Utf16FromUtf8(tavrel::CachePath(baseFolder_, active))).name;
}

int ProfileStore::GetActiveProfile() { return device::GetActiveProfile(state_, commands_); }

void ProfileStore::SetActiveProfile(int index) { device::SetActiveProfile(state_, commands_, index); }

int ProfileStore::SwitchProfile(int index) {
  if (index >= kProfileCount) index = 0;
  if (ui_.EditingDialogOpen()) {
    ui_.ShowMessage("PROFILE_SEELCT_PROMPT2", texts_.Text("PROFILE_SEELCT_PROMPT2"));
    return 0;
  }
  if (ui_.HasUnsavedChanges()) {
    if (!switchPromptShowing_) {
      switchPromptShowing_ = true;
      if (ui_.AskYesNo("PROFILE_SELECT_PROMPT", texts_.Text("PROFILE_SELECT_PROMPT"))) {
        ui_.RunApply();
      } else {
        ui_.SetModified(false);
        if (state_.activeProfile >= 0) LoadOrDefault(CachePath());
      }
    }
    switchPromptShowing_ = false;
    SetActiveProfile(index);
  } else {
    SetActiveProfile(index);
    ui_.ProfileSwitchedQuietly(index);
  }
  ShowProfile();
  ui_.RefreshProfileCaption();
  return 1;
}

void ProfileStore::ShowProfile() { RefreshKeyViewHeld(); }

}  // namespace tavrel
