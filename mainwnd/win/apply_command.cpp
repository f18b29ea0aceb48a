/*
 * Runs Apply for the main window. The save and upload run as a WindowJobs job, and the job's
 * ending calls Applied on the window's thread. Applied clears the modified flag or tells the user
 * what failed. The modified flag drives the Apply button and runs the unmodified callback each
 * time it is cleared. An ApplyProgress, made by Create, shows the progress picture for Apply,
 * ApplyAndWait and any job that ShowBusy reports. RestoreFile's import job reports its failures
 * with the same message as a failed Apply.
 */
#include "mainwnd/win/apply_command.h"

#include "mainwnd/win/window_jobs.h"
#include "model/text_format.h"
#include "profile/profile_store.h"
#include "res/resource.h"
#include "shell/win/app_object.h"
#include "shell/win/app_paths.h"
#include "shell/win/win32_text.h"
#include "skinui/win/base_dialog.h"
#include "skinui/win/skin_geometry.h"

namespace tavrel {

CApplyCommand::CApplyCommand(CBaseDialog& window, ProfileStore& store, WindowJobs& jobs,
                             std::function<void()> unmodified)
    : window_(window), store_(store), jobs_(jobs), unmodified_(std::move(unmodified)) {}

void CApplyCommand::Create() {
  HWND picture = window_.GetDlgItem(IDC_PROGRESS);
  // The picture is placed from the skin's "CONTROL_JDTStatic" rect and stays hidden until a Begin
  // shows it.
  PlaceSkinnedControl(picture, window_.SkinFile(), "BUTTONINFO", "CONTROL_JDTStatic");
  progress_ = std::make_unique<ApplyProgress>(window_, picture, device::TheSystemClock(),
                                              ToWide(GetProgramPaths().programFolder) + L"Skins\\");
  ShowWindow(picture, SW_HIDE);
}

void CApplyCommand::SetModified(bool modified) {
  modified_ = modified;
  // The Apply button is enabled exactly while there are changes to apply.
  if (HWND apply = window_.GetDlgItem(IDC_APPLY)) EnableWindow(apply, modified);
  // A profile switch that waited for the changes to be applied or discarded is due.
  if (!modified) unmodified_();
}

void CApplyCommand::Apply() {
  progress_->Begin(false);  // the user asked: the picture shows at once, however short the work
  // Without changes, an empty job takes the place of the save, so the display begun above ends as
  // a job's would.
  if (!modified_) {
    jobs_.Run([] {});
    return;
  }
  // The outcome is shared between the work and the ending lambdas, so it outlives both.
  auto outcome = std::make_shared<ApplyOutcome>();
  jobs_.Run([this, outcome] { *outcome = jobs_.Store().Apply(); }, [this, outcome] { Applied(*outcome); });
}

void CApplyCommand::ApplyAndWait() {
  progress_->Begin(true);
  // The flag is read before the work runs, so Applied runs only when there was something to apply.
  const bool modified = modified_;
  ApplyOutcome outcome;
  // This runs on the window's thread, which is why Begin(true) starts the painter thread.
  if (modified) outcome = store_.Apply();
  // The picture is stopped before Applied, which may open a message box.
  progress_->End();
  if (modified) Applied(outcome);
}

void CApplyCommand::Applied(const ApplyOutcome& outcome) {
  if (outcome.Done()) {
    SetModified(false);
    return;
  }
  // A failed Apply keeps the changes pending.
  TellFailure(outcome);
}

void CApplyCommand::ShowBusy(bool busy) {
  if (busy) {
    progress_->BeginIfLasting();
  } else {
    progress_->End();
  }
}

void CApplyCommand::RestoreFile(const std::wstring& path, std::function<void(bool restored)> restored) {
  auto outcome = std::make_shared<ApplyOutcome>();
  // The result starts as refused, so the ending sees a refusal unless Import gives another result.
  auto result = std::make_shared<ProfileStore::ImportResult>(ProfileStore::kImportRefused);
  // The path is converted to UTF-8 before it is captured, so the job carries the store's form of
  // it.
  jobs_.Run([this, file = Utf8FromUtf16(ToU16(path)), outcome,
             result] { *result = jobs_.Store().Import(file, outcome.get()); },
            [this, outcome, result, restored = std::move(restored)] {
              // The store says why it refused a file; what failed once it took one is said here.
              if (*result == ProfileStore::kImportNotApplied) TellFailure(*outcome);
              // The callback gets true only for kImportDone; a refusal or an import that was not
              // applied gives false.
              if (restored) restored(*result == ProfileStore::kImportDone);
            });
}

void CApplyCommand::TellFailure(const ApplyOutcome& outcome) {
  // The warning text is built from the outcome, the store's cache path and the language texts.
  AppMessageBox(window_, ToWide(ApplyFailureText(outcome, store_.CachePath(), texts_)), MB_OK | MB_ICONWARNING,
                BoxCaption::kAppTitle);
}

}  // namespace tavrel
