// The rows of the profile dialog and what its Apply does with them. Rows 0 to 2
// stand for the keyboard's three on-board profiles, each shown as the profile
// cache file; the files the user adds while the dialog is open follow. At most
// one row is checked: the profile the keyboard shall use.
#pragma once
#include <string>
#include <vector>

namespace tavrel {

// A path's two list columns: the file name without its extension, and the
// drive and folder with their trailing separator.
struct PathColumns {
  std::u16string name;
  std::u16string folder;
};
PathColumns SplitProfilePath(const std::u16string& path);

struct ProfileRow {
  static constexpr int kAddedFile = -1;
  int onBoardProfile;   // 0 to 2, or kAddedFile
  std::u16string path;  // the file the row shows
  PathColumns columns;
};

// What Apply does: record the rows, then make the checked row the keyboard's.
struct ProfileApplyPlan {
  // The rows' paths as the settings record them: folder, name and ".tvp".
  std::vector<std::u16string> recordedPaths;
  // The on-board profile to activate; -1 leaves the keyboard's as it is.
  int activeProfile = -1;
  // A checked added file is restored into the keyboard, as the menu's Restore
  // does (all three on-board profiles and the macros); empty when none is.
  std::u16string fileToRestore;
};

class ProfileRows {
 public:
  // The three on-board rows, with the active profile's checked when it is known.
  ProfileRows(const std::u16string& cachePath, int activeProfile);

  const std::vector<ProfileRow>& Rows() const { return rows_; }
  // The checked row, or -1.
  int Checked() const { return checked_; }
  // The row of an on-board profile; -1 for an index that is not one.
  static int RowOfProfile(int profile);

  // Appends a row for an added file; its index.
  int Add(const std::u16string& path);
  // Removes an added file's row. The on-board rows stand for the keyboard's
  // profiles and stay; false when nothing was removed.
  bool Remove(int row);
  // One check at most: checking a row unchecks the one checked before. True
  // when the checked row changed.
  bool SetChecked(int row, bool checked);

  ProfileApplyPlan PlanApply() const;

 private:
  std::vector<ProfileRow> rows_;
  int checked_ = -1;
};

}  // namespace tavrel
