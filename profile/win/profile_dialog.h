// The profile manager: a skinned modal dialog listing the keyboard's three
// on-board profiles and the profile files added while it is open. The check
// mark picks the profile the keyboard shall use; Apply records the rows in the
// settings, makes the checked profile the keyboard's and reloads the record
// from the keyboard. The main window owns one for the life of the process.
#pragma once
#include <windows.h>

#include <array>
#include <functional>
#include <optional>
#include <string>

#include "profile/profile_rows.h"
#include "profile/win/check_list_view.h"
#include "shell/win/settings_store.h"
#include "shell/win/skin_picture.h"
#include "skinui/win/base_dialog.h"
#include "skinui/win/png_button.h"

namespace tavrel {
class ProfileStore;

class CTavrel_DlgProfile : public CBaseDialog {
 public:
  // Carries out the dialog's Apply off the window's thread, as keyboard jobs
  // in this order: restores `file` (none when empty) into the record and the
  // keyboard as the main window's Restore does, telling the user what failed;
  // then makes `profile` the keyboard's and reloads the record from it. `done`
  // runs on the window's thread: false when the file was refused, and nothing
  // else was done then.
  using ApplyRunner =
      std::function<void(const std::wstring& file, int profile, std::function<void(bool applied)> done)>;

  CTavrel_DlgProfile(HWND owner, ProfileStore& store, ApplyRunner runApply);

  // Shows the dialog modally; returns when it is closed.
  void Open();
  // Closes the dialog as Cancel does, when it is open.
  void CloseIfOpen();
  bool IsOpen() const { return openCount_ > 0; }
  bool ApplyEnabled() const { return applyEnabled_; }
  // The keyboard switched to `profile` with nothing pending: its row is
  // checked and Apply disabled, when the dialog is open.
  void ShowActiveProfile(int profile);

 protected:
  BOOL OnInitDialog() override;
  bool OnCommand(WORD id, WORD notifyCode, HWND control) override;
  void OnOK() override;
  void OnCancel() override;
  bool OnMessage(UINT message, WPARAM wParam, LPARAM lParam, LRESULT& result) override;

 private:
  void LoadPictures();
  void PlaceControls();
  void CentreOverOwner();
  void ApplyLanguage();
  void FillRows();
  void ShowRow(int row);
  void AddNew();
  void AddExisting();
  void AddRow(const std::wstring& path);
  void RemoveSelected();
  // Records the rows and has the keyboard take the checked profile or file;
  // the dialog closes afterwards when asked to and the keyboard took it. While
  // it runs, Apply and OK do nothing more.
  void Apply(bool closeWhenApplied);
  void Close(INT_PTR result);
  void OnCheckChanged(int row, bool checked);
  // Moves the check mark to `row` (-1: none) without counting as a change.
  void CheckOnly(int row);
  void EnableApply(bool enable);
  void Help();

  HWND owner_;
  ProfileStore& store_;
  ApplyRunner runApply_;
  bool applying_ = false;
  ApplicationProfileWriter settings_;

  enum Picture { kNormal, kOver, kDown, kDisable, kPictureCount };
  std::array<PictureSurface, kPictureCount> pictures_;
  bool picturesLoaded_ = false;
  std::array<CPngButton, 6> buttons_;
  CPngButton title_;
  CheckListView list_;
  std::optional<ProfileRows> rows_;
  // The dialog's own changes to the list are no user's check changes.
  bool changingList_ = false;
  int openCount_ = 0;
  bool applyEnabled_ = false;
};

}  // namespace tavrel
