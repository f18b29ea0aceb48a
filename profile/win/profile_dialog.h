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
class StoreUi;

class CTavrel_DlgProfile : public CBaseDialog {
 public:
  // Restores a profile file into the record and the keyboard as the main
  // window's Restore does, telling the user what failed; true when the
  // keyboard took it.
  using FileRestorer = std::function<bool(const std::wstring& path)>;

  // `window` is the main window's side of the profile store (its modified
  // flag and its profile-name caption).
  CTavrel_DlgProfile(HWND owner, ProfileStore& store, StoreUi& window, FileRestorer restore);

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
  // False when a checked file was not restored: nothing else was done then.
  bool Apply();
  void Close(INT_PTR result);
  void OnCheckChanged(int row, bool checked);
  // Moves the check mark to `row` (-1: none) without counting as a change.
  void CheckOnly(int row);
  void EnableApply(bool enable);
  void Help();

  HWND owner_;
  ProfileStore& store_;
  StoreUi& window_;
  FileRestorer restore_;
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
