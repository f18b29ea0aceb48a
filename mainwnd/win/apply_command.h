// Apply: the save and upload of pending changes as a keyboard job, the
// modified flag with the Apply button, the progress picture while keyboard
// jobs run, and Restore's import job, whose failures are told as an Apply's.
#pragma once
#include <windows.h>

#include <functional>
#include <memory>
#include <string>

#include "mainwnd/win/apply_progress.h"
#include "shell/win/language_tables.h"

namespace tavrel {
class CBaseDialog;
class ProfileStore;
class WindowJobs;
struct ApplyOutcome;

class CApplyCommand {
 public:
  // unmodified: runs each time the window becomes unmodified.
  CApplyCommand(CBaseDialog& window, ProfileStore& store, WindowJobs& jobs, std::function<void()> unmodified);
  CApplyCommand(const CApplyCommand&) = delete;
  CApplyCommand& operator=(const CApplyCommand&) = delete;

  // Places the progress picture and loads its frames.
  void Create();
  void OnProgressTimer() { progress_->OnTimer(); }
  bool ProgressActive() const { return progress_->Active(); }

  void SetModified(bool modified);
  bool IsModified() const { return modified_; }
  // Saves and uploads the record when it has pending changes, as a keyboard
  // job; tells the user what failed. Without changes only the progress
  // picture shows and goes.
  void Apply();
  // The same, done when it returns: for a caller whose next step needs it (the
  // profile dialog's switch applies before it switches).
  void ApplyAndWait();
  // An Apply's ending: the window is no longer modified when both the save and
  // the upload went through; else the user learns what failed, once per try.
  void Applied(const ApplyOutcome& outcome);
  // The progress picture shows while keyboard jobs run.
  void ShowBusy(bool busy);
  // Restores a profile file into the record and the keyboard as a keyboard
  // job, telling the user what failed; then `restored` (may be empty) runs on
  // the window's thread with true when the keyboard took it.
  void RestoreFile(const std::wstring& path, std::function<void(bool restored)> restored = {});

 private:
  void TellFailure(const ApplyOutcome& outcome);

  CBaseDialog& window_;
  ProfileStore& store_;
  WindowJobs& jobs_;
  std::function<void()> unmodified_;
  LanguageTextSource texts_;
  std::unique_ptr<ApplyProgress> progress_;
  bool modified_ = false;
};

}  // namespace tavrel
