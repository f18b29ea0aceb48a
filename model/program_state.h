// Program-wide state shared by the subsystems: the profile record's store,
// the upload copy with its lock, the keyboard mirror and the cached active profile.
#pragma once
#include <atomic>
#include <cstdint>
#include <mutex>
#include <vector>

#include "model/keyboard_mirror.h"
#include "model/profile_record.h"
#include "model/record_store.h"

namespace tavrel {

// What an upload works on: a snapshot of the record taken under the record's lock.
struct UploadCopy {
  std::unique_ptr<HeaderArea> header;
  std::vector<MacroRecord> macros;
};

struct ProgramState {
  // Lock order: the record's lock first, then uploadLock. Both are re-entrant.
  RecordStore record;
  std::recursive_mutex uploadLock;
  UploadCopy uploadCopy;  // guarded by uploadLock
  KeyboardMirror mirror;
  std::atomic<int> activeProfile{-1};  // 0..2, -1 while unknown
  std::atomic<int> panelProfile{0};    // on-board profile whose lighting the main window shows
  // Set by "/Start", by an empty device count at start and after the first automatic
  // opening of the window: a later keyboard arrival then leaves the window in the tray.
  std::atomic<bool> startHidden{false};
  // An upload reads back what it wrote and fails when the keyboard holds
  // anything else; a setting turns it off.
  std::atomic<bool> verifyUploads{true};
};

}  // namespace tavrel
