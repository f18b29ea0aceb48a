/*
 * Checks ProfileRows, the table of profile files that a dialog shows. SplitProfilePath splits a
 * path into a name without its last extension and a folder that keeps its trailing separator. The
 * constructor fills three on-board rows that all show the cache file, and Add appends rows for
 * files the user picks. SetChecked and Remove keep at most one row checked, and the check moves
 * with its row. PlanApply turns the rows into the paths to record, the on-board profile to
 * activate and the file to restore.
 */
#include "profile/profile_rows.h"

#include <gtest/gtest.h>

namespace tavrel {
namespace {

// The cache path has no extension, so its name column is the whole last part: $Profile0.
const std::u16string kCache = u"C:\\Users\\u\\AppData\\Local\\RW2270_LK118\\$Profile0";
// The cache path up to and including its last backslash; the first case expects this as the folder
// column.
const std::u16string kCacheFolder = u"C:\\Users\\u\\AppData\\Local\\RW2270_LK118\\";

TEST(ProfileRows, PathColumns) {
  struct Case {
    std::u16string path, name, folder;
  };
  // Only the last extension is cut (my.game keeps its dot), forward slashes split as well, a drive
  // prefix with no separator counts as the folder, and a bare name gives an empty folder.
  const Case cases[] = {
      {kCache, u"$Profile0", kCacheFolder},
      {u"D:\\keys\\my.game.tvp", u"my.game", u"D:\\keys\\"},
      {u"/home/u/p.tvp", u"p", u"/home/u/"},
      {u"C:name.tvp", u"name", u"C:"},
      {u"plain", u"plain", u""},
  };
  for (const Case& c : cases) {
    const PathColumns columns = SplitProfilePath(c.path);
    EXPECT_EQ(columns.name, c.name);
    EXPECT_EQ(columns.folder, c.folder);
  }
}

TEST(ProfileRows, ThreeOnBoardRowsShowTheCacheFileAndTheActiveOneIsChecked) {
  // The second argument is the active on-board profile; rows 0 to 2 stand for on-board profiles 0
  // to 2.
  const ProfileRows rows(kCache, 1);
  ASSERT_EQ(rows.Rows().size(), 3u);
  for (int row = 0; row < 3; ++row) {
    EXPECT_EQ(rows.Rows()[row].onBoardProfile, row);
    EXPECT_EQ(rows.Rows()[row].columns.name, u"$Profile0");
    EXPECT_EQ(rows.Rows()[row].columns.folder, kCacheFolder);
  }
  EXPECT_EQ(rows.Checked(), 1);
  // Both -1 and 3 leave no row checked, because only 0, 1 and 2 match an on-board row.
  EXPECT_EQ(ProfileRows(kCache, -1).Checked(), -1) << "active profile not known";
  EXPECT_EQ(ProfileRows(kCache, 3).Checked(), -1) << "not an on-board profile";
}

TEST(ProfileRows, OneCheckAtMost) {
  ProfileRows rows(kCache, 0);
  // Add returns the new row's index; after the three on-board rows that is 3.
  const int added = rows.Add(u"D:\\keys\\game.tvp");
  EXPECT_TRUE(rows.SetChecked(2, true));
  EXPECT_EQ(rows.Checked(), 2) << "checking a row unchecks the one before";
  // SetChecked returns whether anything changed, so checking an already checked row gives false.
  EXPECT_FALSE(rows.SetChecked(2, true)) << "no change";
  // Checking row 2 already cleared row 0, so unchecking row 0 changes nothing.
  EXPECT_FALSE(rows.SetChecked(0, false)) << "row 0 was no longer checked";
  EXPECT_TRUE(rows.SetChecked(added, true));
  EXPECT_EQ(rows.Checked(), added);
  EXPECT_TRUE(rows.SetChecked(added, false));
  EXPECT_EQ(rows.Checked(), -1);
  // Row 7 does not exist; the call fails and the earlier state, nothing checked, stays.
  EXPECT_FALSE(rows.SetChecked(7, true)) << "no such row";
  EXPECT_EQ(rows.Checked(), -1);
}

TEST(ProfileRows, OnlyAddedFilesAreRemovedAndTheCheckFollowsItsRow) {
  ProfileRows rows(kCache, 1);
  // The added files take rows 3, 4 and 5, after the on-board rows 0 to 2.
  rows.Add(u"D:\\a.tvp");
  rows.Add(u"D:\\b.tvp");
  rows.Add(u"D:\\c.tvp");
  EXPECT_FALSE(rows.Remove(0)) << "an on-board profile stays";
  // Row 6 is past the last row (5), so nothing is removed.
  EXPECT_FALSE(rows.Remove(6));
  ASSERT_TRUE(rows.SetChecked(5, true));
  // Removing row 3 (a.tvp) moves b.tvp up to row 3 and c.tvp up to row 4, so the check on row 5
  // becomes a check on row 4.
  EXPECT_TRUE(rows.Remove(3));
  ASSERT_EQ(rows.Rows().size(), 5u);
  EXPECT_EQ(rows.Rows()[3].path, u"D:\\b.tvp");
  EXPECT_EQ(rows.Checked(), 4) << "the checked file moved up a row";
  EXPECT_EQ(rows.Rows()[rows.Checked()].path, u"D:\\c.tvp");
  // Row 4 is the checked one, so removing it leaves no row checked instead of passing the check to
  // a neighbour.
  EXPECT_TRUE(rows.Remove(4));
  EXPECT_EQ(rows.Checked(), -1) << "the checked row went";
}

TEST(ProfileRows, ApplyRecordsEveryRowAndActivatesTheCheckedOne) {
  ProfileRows rows(kCache, 0);
  // The added file ends in .bin, but the recorded path below ends in .tvp, so PlanApply rebuilds
  // paths from the folder and name columns plus .tvp instead of copying the row's path.
  rows.Add(u"D:\\keys\\game.bin");

  ASSERT_TRUE(rows.SetChecked(2, true));
  ProfileApplyPlan plan = rows.PlanApply();
  // The cache row's name has no extension, so it is recorded as folder + $Profile0 + .tvp, once
  // for each of the three on-board rows.
  const std::u16string cacheAsRecorded = kCacheFolder + u"$Profile0.tvp";
  EXPECT_EQ(plan.recordedPaths,
            (std::vector<std::u16string>{cacheAsRecorded, cacheAsRecorded, cacheAsRecorded, u"D:\\keys\\game.tvp"}))
      << "paths are made from the columns";
  EXPECT_EQ(plan.activeProfile, 2);
  EXPECT_TRUE(plan.fileToRestore.empty());

  ASSERT_TRUE(rows.SetChecked(3, true));
  plan = rows.PlanApply();
  EXPECT_EQ(plan.activeProfile, -1) << "an added file is no on-board profile";
  // The file to restore is the added row's own path with .bin, not the rebuilt .tvp path.
  EXPECT_EQ(plan.fileToRestore, u"D:\\keys\\game.bin") << "restored from the file the user chose";

  ASSERT_TRUE(rows.SetChecked(3, false));
  plan = rows.PlanApply();
  EXPECT_EQ(plan.activeProfile, -1);
  EXPECT_TRUE(plan.fileToRestore.empty());
  // With nothing checked there is no profile to activate and no file to restore, but all four rows
  // are still recorded.
  EXPECT_EQ(plan.recordedPaths.size(), 4u);
}

}  // namespace
}  // namespace tavrel
