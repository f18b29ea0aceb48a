/*
 * Keeps the profile dialog's rows and its single check. The on-board rows come first, one per
 * profile in index order and each showing the cache path; Add appends the rows for files. Remove
 * and SetChecked keep checked_ on the same row or at -1. PlanApply turns the rows and the check
 * into the paths to record and either an on-board profile to activate or a file to restore.
 */
#include "profile/profile_rows.h"

#include "model/profile_record.h"

namespace tavrel {

PathColumns SplitProfilePath(const std::u16string& path) {
  // A drive's colon ends the folder part as a separator does ("C:name.tvp").
  const size_t cut = path.find_last_of(u"\\/:");
  const size_t nameStart = cut == std::u16string::npos ? 0 : cut + 1;
  std::u16string name = path.substr(nameStart);
  // Only the last extension is removed, and a name without a dot stays whole.
  const size_t dot = name.find_last_of(u'.');
  if (dot != std::u16string::npos) name.erase(dot);
  return {name, path.substr(0, nameStart)};
}

ProfileRows::ProfileRows(const std::u16string& cachePath, int activeProfile) {
  for (int profile = 0; profile < kProfileCount; ++profile) {
    rows_.push_back({profile, cachePath, SplitProfilePath(cachePath)});
  }
  // On-board rows are pushed in profile order, so row and profile index agree; an unknown active
  // profile leaves no row checked.
  checked_ = RowOfProfile(activeProfile);
}

int ProfileRows::RowOfProfile(int profile) { return profile >= 0 && profile < kProfileCount ? profile : -1; }

int ProfileRows::Add(const std::u16string& path) {
  rows_.push_back({ProfileRow::kAddedFile, path, SplitProfilePath(path)});
  return static_cast<int>(rows_.size()) - 1;
}

bool ProfileRows::Remove(int row) {
  if (row < 0 || row >= static_cast<int>(rows_.size())) return false;
  if (rows_[row].onBoardProfile != ProfileRow::kAddedFile) return false;
  rows_.erase(rows_.begin() + row);
  // Removing row 4 while row 6 is checked moves the check to row 5, which holds the same file.
  if (checked_ == row) {
    checked_ = -1;
  } else if (checked_ > row) {
    --checked_;
  }
  return true;
}

bool ProfileRows::SetChecked(int row, bool checked) {
  if (row < 0 || row >= static_cast<int>(rows_.size())) return false;
  // A request that matches the current state changes nothing. Unchecking a row that is not checked
  // keeps the other row's check.
  if (checked == (checked_ == row)) return false;
  checked_ = checked ? row : -1;
  return true;
}

ProfileApplyPlan ProfileRows::PlanApply() const {
  ProfileApplyPlan plan;
  // The recorded path is rebuilt from the columns, so any extension becomes ".tvp": "D:\x.dat" is
  // recorded as "D:\x.tvp".
  for (const ProfileRow& row : rows_) plan.recordedPaths.push_back(row.columns.folder + row.columns.name + u".tvp");
  if (checked_ >= 0) {
    const ProfileRow& row = rows_[checked_];
    if (row.onBoardProfile == ProfileRow::kAddedFile) {
      plan.fileToRestore = row.path;
    } else {
      plan.activeProfile = row.onBoardProfile;
    }
  }
  return plan;
}

}  // namespace tavrel
