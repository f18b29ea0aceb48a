// The macro page's rules: action rows, the macro list, commit, recording and
// the capacity line.
#include <gtest/gtest.h>

#include <vector>

#include "macro/action_list.h"
#include "macro/macro_capacity.h"
#include "macro/macro_list.h"
#include "macro/macro_recorder.h"
#include "model/key_codes.h"
#include "tests/model/fake_texts.h"

namespace tavrel::macro {
namespace {

constexpr KeyCode kA = 0x01E;
constexpr KeyCode kB = 0x030;
constexpr KeyCode kC = 0x02E;
const std::u16string kPrefix = u"Macro ";

// The action starts value-initialized; release is stored as 0 or 1.
MacroAction Act(KeyCode code, bool release, uint32_t wait) {
  MacroAction a{};
  a.delayMs = wait;
  a.keyCode = code;
  a.release = release ? 1 : 0;
  return a;
}

// These helpers flatten rows into vectors so that a whole list compares in one EXPECT_EQ.
std::vector<uint32_t> Waits(const ActionList& list) {
  std::vector<uint32_t> waits;
  for (const MacroAction& a : list.Rows()) waits.push_back(a.delayMs);
  return waits;
}
std::vector<KeyCode> Keys(const ActionList& list) {
  std::vector<KeyCode> keys;
  for (const MacroAction& a : list.Rows()) keys.push_back(a.keyCode);
  return keys;
}

// This is the mode the recorder fixture uses. The new action goes in after the selected row and
// becomes selected, its wait moves onto the row before it, and the new row waits 0.
constexpr ActionList::AddMode kRecorded{true, false, true};

TEST(ActionList, ANewWaitBelongsToTheGapBeforeTheNewAction) {
  ActionList list;
  // A's 30 ms has no earlier row to land on and is dropped; B's 40 ms then becomes A's wait.
  list.Add(Act(kA, false, 30), kRecorded);
  list.Add(Act(kB, false, 40), kRecorded);
  EXPECT_EQ(Waits(list), (std::vector<uint32_t>{40, 0})) << "a first row waits 0";

  list.Select(0);
  // C lands at index 1, and its 15 ms goes to A. C takes over A's old 40 ms, so the gap before B
  // is unchanged.
  list.Add(Act(kC, false, 15), kRecorded);
  EXPECT_EQ(Keys(list), (std::vector<KeyCode>{kA, kC, kB})) << "inserted after the selected row";
  EXPECT_EQ(Waits(list), (std::vector<uint32_t>{15, 40, 0})) << "the gap after it keeps the wait it had";
  EXPECT_EQ(list.Selected(), 1);

  // This mode appends at the end, keeps the action's own wait and leaves the selection alone.
  list.Add(Act(kA, true, 5), {false, true, false});
  EXPECT_EQ(Waits(list), (std::vector<uint32_t>{15, 40, 0, 5})) << "loading keeps the action's own wait at the end";
  EXPECT_EQ(list.Selected(), 1);
  // The add returns the new row's index; here it is the fifth row.
  EXPECT_EQ(list.Add(Act(kA, false, 0), {false, true, false}), 4);
  MacroAction odd = Act(kB, false, 0);
  odd.release = 7;
  // The selection is still 1, so this row goes in at index 2.
  list.Add(odd, kRecorded);
  EXPECT_EQ(list.Rows()[2].release, 0) << "a release flag above 1 reads as a press";
}

TEST(ActionList, DeleteMoveAndTheLimit) {
  ActionList list;
  // Each row's wait equals its key code, so a moved row can be seen to carry its own wait.
  for (KeyCode k : {kA, kB, kC}) list.Add(Act(k, false, k), {false, true, false});
  // Move returns the row's new index; moving up from the top leaves the row where it is.
  EXPECT_EQ(list.Move(2, MoveTo::kTop), 0);
  EXPECT_EQ(Keys(list), (std::vector<KeyCode>{kC, kA, kB}));
  EXPECT_EQ(list.Rows()[0].delayMs, kC) << "a row moves with its wait";
  EXPECT_EQ(list.Move(0, MoveTo::kUp), 0);
  EXPECT_EQ(list.Move(0, MoveTo::kBottom), 2);
  EXPECT_EQ(list.Move(1, MoveTo::kDown), 2);
  EXPECT_EQ(Keys(list), (std::vector<KeyCode>{kA, kC, kB}));

  ASSERT_TRUE(list.Delete(2));
  EXPECT_EQ(list.Selected(), 1) << "deleting the last row selects the row above";
  ASSERT_TRUE(list.Delete(0));
  EXPECT_EQ(list.Selected(), 0) << "else the next row";
  EXPECT_FALSE(list.Delete(5));

  list.Clear();
  // The list is filled to kMaxActions, alternating press and release; one more add returns -1 and
  // leaves the rows unchanged.
  for (int i = 0; i < kMaxActions; ++i) list.Add(Act(kA, i % 2 != 0, 0), kRecorded);
  EXPECT_EQ(list.Add(Act(kB, false, 0), kRecorded), -1) << "a macro holds 2,000 actions";
  EXPECT_EQ(list.Rows().size(), static_cast<size_t>(kMaxActions));

  MacroRecord macro{};
  // Saving and loading keeps all kMaxActions rows, and a freshly loaded list has nothing selected.
  list.SaveInto(macro);
  EXPECT_EQ(macro.actionCount, kMaxActions);
  ActionList loaded;
  loaded.Load(macro);
  EXPECT_EQ(loaded.Rows().size(), static_cast<size_t>(kMaxActions));
  EXPECT_EQ(loaded.Selected(), -1);
}

TEST(ActionList, TypedWaitsAreCappedAndRounded) {
  struct Case {
    // Typed waits round down to whole 10 ms and are capped at 40000 ms, which as 4000 steps fits
    // the encoder's 12-bit wait field. 40009 counts as capped although rounding alone would give
    // 40000. The uint64 input lets a value above 32 bits be capped rather than wrap.
    uint64_t typed;
    uint32_t ms;
    bool capped;
  };
  for (const Case& c : {Case{12345, 12340, false}, Case{50000, 40000, true}, Case{40000, 40000, false},
                        Case{40009, 40000, true}, Case{9, 0, false}, Case{0xFFFFFFFFFull, 40000, true}}) {
    const TypedWait wait = WaitFromTyped(c.typed);
    EXPECT_EQ(wait.ms, c.ms) << c.typed;
    EXPECT_EQ(wait.capped, c.capped) << c.typed;
  }
  ActionList list;
  for (KeyCode k : {kA, kB, kC}) list.Add(Act(k, false, 10), {false, true, false});
  // Row 1 is not named and keeps its 10 ms; index 9 is past the three rows and changes nothing.
  list.SetWait({0, 2, 9}, 300);
  EXPECT_EQ(Waits(list), (std::vector<uint32_t>{300, 10, 300})) << "every selected row takes the wait";
}

TEST(MacroList, GeneratedNamesAndIds) {
  MacroList list;
  // A generated macro gets the prefix plus the counter, id 1, one cycle and isNew set.
  ASSERT_EQ(list.Add(kPrefix), MacroList::AddResult::kAdded);
  EXPECT_EQ(list.Name(0), u"Macro 1");
  EXPECT_EQ(list.At(0).id, 1);
  EXPECT_EQ(list.At(0).cycles, 1);
  EXPECT_EQ(list.At(0).isNew, 1);
  list.Delete(0);
  list.Add(kPrefix);
  EXPECT_EQ(list.Name(0), u"Macro 1") << "an empty list starts counting again";

  list.Add(kPrefix);
  list.Add(kPrefix);
  EXPECT_EQ(list.At(2).id, 3);
  // Delete returns the index that becomes selected.
  EXPECT_EQ(list.Delete(1), 0) << "the one before the deleted macro is selected";
  list.Add(kPrefix);
  EXPECT_EQ(list.Name(2), u"Macro 4") << "the counter goes on though 2 is free";
  EXPECT_EQ(list.At(2).id, 2) << "the smallest free id";

  MacroList named;
  std::vector<MacroRecord> table(2);
  for (int i = 0; i < 2; ++i) table[i].id = static_cast<uint16_t>(i + 1);
  std::copy_n(u"macro 1x", 8, table[1].name);
  named.Fill(table);
  // "Macro 1" is passed over because "macro 1x" begins with it when case is ignored, so the
  // counter moves on to 2.
  EXPECT_EQ(named.Add(kPrefix), MacroList::AddResult::kAdded);
  EXPECT_EQ(named.Name(2), u"Macro 2") << "a name that begins another name is skipped, whatever its case";

  MacroList full;
  // kMaxMacros adds succeed, and the next one reports kFull without adding.
  for (size_t i = 0; i < kMaxMacros; ++i) ASSERT_EQ(full.Add(kPrefix), MacroList::AddResult::kAdded);
  EXPECT_EQ(full.Add(kPrefix), MacroList::AddResult::kFull);
  EXPECT_EQ(full.Size(), kMaxMacros);
}

TEST(MacroList, RenameKeepsNamesApart) {
  MacroList list;
  // Renaming into an empty list creates the macro, with id 1.
  EXPECT_EQ(list.Rename(0, u"Jump", kPrefix), u"Jump") << "typing into an empty list makes a macro";
  ASSERT_EQ(list.Size(), 1u);
  EXPECT_EQ(list.At(0).id, 1);
  list.Add(kPrefix);
  struct Case {
    std::u16string typed;
    std::u16string kept;
  };
  // Each rename of the second macro (the counter goes on with each generated name).
  for (const Case& c : {Case{u"Run", u"Run"}, Case{u"j", u"Macro 2"}, Case{u"Dash", u"Dash"}}) {
    // "j" is refused because "Jump" begins with it when case is ignored; a generated name is
    // returned and stored instead.
    EXPECT_EQ(list.Rename(1, c.typed, kPrefix), c.kept) << std::string(c.typed.begin(), c.typed.end());
    EXPECT_EQ(list.Name(1), c.kept);
  }
  list.Delete(1);
  // With one macro left the list is not empty, so the counter does not restart and goes on to 3.
  EXPECT_EQ(list.Rename(0, u"", kPrefix), u"Macro 3") << "an empty name is replaced";
}

// The record holds three macros with ids 1 to 3 and one cycle each; PlayMacro points the key entry
// at a block and slot to a macro id.
struct CommitFixture : ::testing::Test {
  CommitFixture() {
    BuildDefaultRecord(record);
    for (uint16_t id : {1, 2, 3}) {
      MacroRecord m{};
      m.id = id;
      m.cycles = 1;
      record.macros.push_back(m);
    }
  }
  void PlayMacro(int block, int slot, uint16_t id) {
    KeyEntry& e = EntryAt(record, block, slot);
    e.kind = kKindMacro;
    e.value = id;
  }
  ProfileRecord record;
};

TEST_F(CommitFixture, KeysOfAGoneMacroReturnToTheirOwnFunctionInEveryProfile) {
  PlayMacro(0, 10, 3);
  PlayMacro(2, 20, 3);
  PlayMacro(1, 30, 2);
  PlayMacro(0, 256, 3);
  // Id 3 is used at (0,10), (2,20) and (0,256); id 2 is used at (1,30).
  EXPECT_EQ(KeysUsingMacro(record, 3), 3) << "G1 of the first profile counts like any key";

  MacroList list;
  list.Fill(record.macros);
  // Deleting id 3 and then adding frees id 3 for the new macro. That is exactly when old keys
  // would point at it, so Commit must reset those keys instead.
  list.Delete(2);  // id 3
  list.Add(kPrefix);
  ASSERT_EQ(list.At(2).id, 3) << "the freed id goes to the new macro";
  ASSERT_TRUE(list.Commit(record));
  EXPECT_EQ(EntryAt(record, 0, 10).kind, kKindDefault) << "not handed to the new macro";
  EXPECT_EQ(EntryAt(record, 2, 20).kind, kKindDefault);
  EXPECT_EQ(EntryAt(record, 1, 30).kind, kKindMacro) << "a kept macro keeps its keys";
  ASSERT_EQ(record.macros.size(), 3u);
  // Commit clears isNew on the macro it writes back.
  EXPECT_EQ(record.macros[2].isNew, 0);
}

TEST_F(CommitFixture, AKeyWithoutAMacroGetsTheFirstOne) {
  // Value 0 names no macro. After Commit it points at the first remaining macro, id 2, since id 1
  // was deleted.
  PlayMacro(1, 5, 0);
  MacroList list;
  list.Fill(record.macros);
  list.Delete(0);
  ASSERT_TRUE(list.Commit(record));
  EXPECT_EQ(EntryAt(record, 1, 5).value, 2u);
  EXPECT_EQ(record.macros.size(), 2u);
}

// A recorder on a scripted clock, collecting what it records into rows as
// the page does.
struct RecorderFixture : ::testing::Test {
  // now and rows are declared before recorder, so both exist when it is built. The clock and sink
  // lambdas read them through this at call time, and each recorded action is added in kRecorded
  // mode.
  RecorderFixture() : recorder([this] { return now; }, [this](const MacroAction& a) { rows.Add(a, kRecorded); }) {}
  uint32_t now = 1000;
  ActionList rows;
  MacroRecorder recorder;
};

TEST_F(RecorderFixture, WaitsFollowTheRecordDelayOption) {
  // With option 1 the gaps are measured: A is pressed at 1030 and released at 1100, giving 70 ms,
  // and B is pressed at 1250, giving 150 ms. The last row waits 0.
  recorder.Start(1);
  now = 1030;
  EXPECT_TRUE(recorder.OnKeyMessage(kA, true, false));
  now = 1060;
  // A press with the third argument set is a repeat of a held key; it is consumed without adding a
  // row.
  EXPECT_TRUE(recorder.OnKeyMessage(kA, true, true)) << "a held key is swallowed";
  now = 1100;
  recorder.OnKeyMessage(kA, false, true);
  now = 1250;
  recorder.OnKeyMessage(kB, true, false);
  EXPECT_EQ(Keys(rows), (std::vector<KeyCode>{kA, kA, kB})) << "one press per hold";
  EXPECT_EQ(Waits(rows), (std::vector<uint32_t>{70, 150, 0})) << "measured gaps";

  rows.Clear();
  // With option 0 every recorded gap is a fixed 50 ms, here even though no time passes between
  // calls.
  recorder.Start(0);
  for (bool press : {true, false}) recorder.OnKeyMessage(kA, press, !press);
  recorder.OnKeyMessage(kB, true, false);
  EXPECT_EQ(Waits(rows), (std::vector<uint32_t>{50, 50, 0}));
  // Option 7 with 90 ms measured yields no wait.
  EXPECT_EQ(RecordedWait(7, 90), 0u);
}

TEST_F(RecorderFixture, SpecialKeysWindowsKeysAndKeysLeftAlone) {
  recorder.Start(1);
  // Start(1) runs at now = 1000, and row C was added before the key arrives.
  rows.Add(Act(kC, false, 0), kRecorded);
  now = 1040;
  // Print Screen arriving as a release alone is recorded as a press followed by a release.
  EXPECT_TRUE(recorder.OnKeyMessage(0x137, false, true)) << "Print Screen reports only its release";
  ASSERT_EQ(rows.Rows().size(), 3u);
  EXPECT_EQ(rows.Rows()[1].keyCode, 0x137);
  EXPECT_EQ(rows.Rows()[1].release, 0);
  EXPECT_EQ(rows.Rows()[2].release, 1);
  // C precedes the press by 2 ms, and the 40 ms since Start separates the press from the release.
  EXPECT_EQ(Waits(rows), (std::vector<uint32_t>{2, 40, 0}));

  // OnSystemKey takes Windows virtual-key codes: 0x5B, the left Windows key, becomes kKeyLeftWin,
  // while 0x41 ('A') is returned as not handled.
  EXPECT_TRUE(recorder.OnSystemKey(0x5B, true));
  EXPECT_TRUE(recorder.OnSystemKey(0x5B, true)) << "a repeat is swallowed";
  EXPECT_TRUE(recorder.OnSystemKey(0x5B, false));
  EXPECT_FALSE(recorder.OnSystemKey(0x41, true)) << "other keys pass the system hook";
  ASSERT_EQ(rows.Rows().size(), 5u);
  EXPECT_EQ(rows.Rows()[3].keyCode, kKeyLeftWin);
  EXPECT_EQ(rows.Rows()[4].release, 1);

  const KeyCode media = CodeOfSlot(kMultimediaTable[0].slot);
  // Multimedia keys and code 0 are not consumed and add no row.
  EXPECT_FALSE(recorder.OnKeyMessage(media, true, false)) << "multimedia keys work as usual";
  EXPECT_FALSE(recorder.OnKeyMessage(0, true, false));
  recorder.Stop();
  // After Stop nothing is consumed or recorded.
  EXPECT_FALSE(recorder.OnKeyMessage(kA, true, false));
  EXPECT_FALSE(recorder.OnSystemKey(0x5C, true));
  EXPECT_EQ(rows.Rows().size(), 5u);
}

TEST(MacroCapacity, TheLineSaysWhetherTheTableFits) {
  test::FakeTexts texts;
  texts.texts = {{"MACRO_CAPACITY_FITS", u"%d/%d"},
                 {"MACRO_CAPACITY_WITHOUT_NAMES", u"no names %d/%d"},
                 {"MACRO_CAPACITY_TOO_LARGE", u"too large %d/%d"},
                 {"MACRO_CAPACITY_UNKNOWN", u"unknown"}};
  MacroList list;
  list.Add(kPrefix);  // "Macro 1": 7 units
  // 16 header + 2 offset + 4 block header + 4 per action; the name 14 more.
  struct Case {
    size_t actions;
    uint32_t capacity;
    std::u16string line;
  };
  // 76 fits within 100, and 62 fits within 70 only without names. Against 61 even 62 is too large,
  // and the line still shows the nameless size. A capacity of 0 reads as unknown.
  for (const Case& c : {Case{10, 100, u"76/100"}, Case{10, 70, u"no names 62/70"}, Case{10, 61, u"too large 62/61"},
                        Case{0, 0, u"unknown"}}) {
    EXPECT_EQ(CapacityLine(texts, CapacityOf(list, 0, c.actions, c.capacity)), c.line) << c.capacity;
  }
  // The second argument picks the macro being edited, whose action count comes from the third
  // argument. With -1 none is edited, so macro 0's saved count of 10 is used and gives 76 again.
  list.At(0).actionCount = 10;
  EXPECT_EQ(CapacityOf(list, -1, 0, 100).usedBytes, 76u) << "other macros count their saved actions";
}

}  // namespace
}  // namespace tavrel::macro
