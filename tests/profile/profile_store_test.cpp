/*
 * Drives ProfileStore and the reading, writing and checking functions around it against test
 * doubles: a FakeKeyboard that logs each command and can be told to fail, FakeTexts, and a
 * RecordingUi that records messages, texts, questions and the flags it is asked to set. Each test
 * fills the keyboard's tables or the held record, runs a snapshot, reload, arrival, Apply, Upload,
 * Import or profile switch, and then checks the held record, the cache file's bytes in a temporary
 * folder, the keyboard's command log and what the user was told. Several tests make an empty cache
 * file first, because Apply and SaveToCache only write the cache when the file already exists.
 */
#include "profile/profile_store.h"

#include <gtest/gtest.h>

#include <cstring>
#include <filesystem>

#include "device/upload.h"
#include "macro/macro_area.h"
#include "model/file_io.h"
#include "model/key_codes.h"
#include "profile/keyboard_snapshot.h"
#include "profile/profile_file.h"
#include "profile/profile_list.h"
#include "profile/profile_paths.h"
#include "temp_folder.h"
#include "testkit/store_doubles.h"

namespace tavrel {
namespace {

using testing::FakeKeyboard;
using testing::FakeTexts;
using testing::ReadBytes;
using testing::RecordingUi;
using testing::TempFolder;
using testing::WriteBytes;
using testing::WriteLeftover;

// Zeroes the whole record first, so the unused name characters and action slots stay zero and the
// name ends where the copied characters stop. The name must be shorter than the name array and the
// actions must fit the action array, because both are copied without a bound check. Cycles is
// fixed at 3, and the action count is taken from the vector.
MacroRecord NamedMacro(const std::u16string& name, uint16_t id, std::vector<MacroAction> actions) {
  MacroRecord macro;
  std::memset(&macro, 0, sizeof macro);
  std::copy(name.begin(), name.end(), macro.name);
  macro.id = id;
  macro.cycles = 3;
  macro.actionCount = uint16_t(actions.size());
  std::copy(actions.begin(), actions.end(), macro.actions);
  return macro;
}

// Compares the two header areas byte for byte, so any differing byte, padding included, makes them
// unequal.
bool SameHeaderAreas(const HeaderArea& a, const HeaderArea& b) { return std::memcmp(&a, &b, sizeof a) == 0; }

// These helpers read through state.record.Read, so the tests see the record the store holds and
// not a copy they edited themselves.
KeyEntry HeldEntry(const ProgramState& state, int block, int slot) {
  return state.record.Read([&](const ProfileRecord& record) { return EntryAt(record, block, slot); });
}
uint16_t HeldMacroCount(const ProgramState& state) {
  return state.record.Read([](const ProfileRecord& record) { return record.MacroCount(); });
}
bool HeldHeaderIs(const ProgramState& state, const HeaderArea& expected) {
  return state.record.Read([&](const ProfileRecord& record) { return SameHeaderAreas(*record.header, expected); });
}

class StoreTest : public ::testing::Test {
 protected:
  // Each test starts from the default record, with 3,200 bytes of macro space; imports and uploads
  // check their macro fit against this number.
  void SetUp() override {
    state.record.Edit(BuildDefaultRecord);
    state.mirror.macroCapacity = 3200;
  }
  ProfileRecord DefaultRecord() {
    ProfileRecord record;
    BuildDefaultRecord(record);
    return record;
  }

  TempFolder folder;
  ProgramState state;
  FakeKeyboard keyboard;
  FakeTexts texts;
  RecordingUi ui;
  // Declared last, so the folder, state and doubles it refers to are already built when the store
  // is constructed and are destroyed after it.
  ProfileStore store{state, keyboard, texts, ui, folder.Path()};
};

// The record is uploaded, then read back from the keyboard into a file, then loaded again. The
// held record is then changed to what a read from the keyboard yields, so the header areas and the
// macros can be compared.
TEST_F(StoreTest, RecordKeyboardSnapshotRecordRoundTrip) {
  // What the keyboard can hold: no texts, kind-4 values are positions + 1.
  state.record.Edit([&](ProfileRecord& record) {
    record.macros = {NamedMacro(u"jump", 1, {{120, 0x01E, 0}, {0, 0x01E, 1}}),
                     NamedMacro(u"fire", 2, {{50, kKeyMouseLeft, 0}, {990, kKeyMouseLeft, 1}})};
    EntryAt(record, 0, 0x1E) = {kKindMacro, 0, 2, 0, 0};
    EntryAt(record, 1, 0x30) = {kKindSingleKey, 0, kKeyRightCtrl, 0, 0};
    EntryAt(record, 2, 0x10) = {kKindMultimedia, 0, 6, 0, 0};
    EntryAt(record, 2, 0x11) = {kKindDisabled, 0, 0, 0, 0};
    EntryAt(record, 1, 0x12) = {kKindFunction, 0, 4, 0, 0};
  });
  // Upload's result must be 1 before the snapshot, or the keyboard would not hold the record being
  // compared.
  ASSERT_EQ(device::Upload(state, keyboard, true).result, 1);

  const std::string path = folder.File("snap.tvp");
  ASSERT_EQ(KeyboardSnapshot(state, keyboard, texts, path), 1);
  EXPECT_EQ(CheckProfileFile(path).result, 1);
  ProfileRecord back;
  ASSERT_EQ(LoadProfileFile(path, back).result, 1);
  state.record.Edit([](ProfileRecord& record) {
    // Changes the expected record's file header to the one a snapshot holding the two macros
    // writes, so the header comparison below holds.
    FillFileHeader(*record.header, 2, 0, 0);
    // Every block read from the keyboard starts from the G-key identifiers.
    for (int p = 1; p < kProfileCount; ++p) {
      for (int g = 0; g < kGKeyCount; ++g) EntryAt(record, p, kFirstGKeySlot + g).code = DefaultGKeyIdentifier(g);
    }
  });
  EXPECT_TRUE(HeldHeaderIs(state, *back.header));
  ASSERT_EQ(back.macros.size(), 2u);
  state.record.Read([&](const ProfileRecord& record) {
    for (size_t i = 0; i < 2; ++i) {
      EXPECT_EQ(std::u16string(back.macros[i].name), std::u16string(record.macros[i].name));
      EXPECT_EQ(back.macros[i].id, record.macros[i].id);
      EXPECT_EQ(back.macros[i].actionCount, 2);
      // From each macro only the second action's delay and the first action's key code are
      // compared, along with the name, the id and an action count of 2.
      EXPECT_EQ(back.macros[i].actions[1].delayMs, record.macros[i].actions[1].delayMs);
      EXPECT_EQ(back.macros[i].actions[0].keyCode, record.macros[i].actions[0].keyCode);
    }
  });
}

TEST_F(StoreTest, SnapshotOfAnUnmarkedMacroAreaHasNoMacros) {
  // An all-zero area has no marker; the expected log has one 16-byte read of the area and no
  // second read for its body.
  keyboard.macroArea.assign(64, 0);
  const std::string path = folder.File("snap.tvp");
  ASSERT_EQ(KeyboardSnapshot(state, keyboard, texts, path), 1);
  // A snapshot with no macros gives a file of this size; the reload test below expects a cache
  // file of the same size.
  EXPECT_EQ(ReadBytes(path).size(), 32832u);
  const std::vector<std::string> reads = {"ReadSettings", "ReadKeyMap 0", "ReadKeyMap 1", "ReadKeyMap 2",
                                          "ReadMacroArea 16"};
  EXPECT_EQ(keyboard.log, reads);
}

TEST_F(StoreTest, DamagedMacroAreaKeepsWhatIsIntactButMakesNoSnapshotFile) {
  std::vector<MacroRecord> macros = {NamedMacro(u"a", 1, {{0, 0x01E, 0}}), NamedMacro(u"b", 2, {{0, 0x01E, 1}})};
  const uint32_t size = ComputeMacroAreaSizes(macros).withNames;
  keyboard.macroArea = EncodeMacroArea(macros, size, true);
  keyboard.macroArea[2] = uint8_t(size - 2);  // the area claims to end inside the second block
  ProfileRecord read;
  // The read keeps the intact first macro and reports kMacrosUnreadable instead of failing
  // outright.
  EXPECT_EQ(ReadKeyboard(state, keyboard, texts, read), KeyboardRead::kMacrosUnreadable);
  ASSERT_EQ(read.macros.size(), 1u);
  EXPECT_EQ(std::u16string(read.macros[0].name), u"a");
  const std::string path = folder.File("snap.tvp");
  // The snapshot refuses with its own result code and writes no file at all, not even one without
  // the lost macro.
  EXPECT_EQ(KeyboardSnapshot(state, keyboard, texts, path), kSnapshotMacrosUnreadable);
  EXPECT_FALSE(FileExists(path));
}

// A damaged length field must not cost the user the key tables that were read:
// before, the whole snapshot was refused and the next Apply wrote the factory map.
TEST_F(StoreTest, UnreadableMacroAreaKeepsTheKeyTablesAndTheCache) {
  // Profile 1 is active, so the key table change below falls in the active profile.
  keyboard.settings[kSettingsActiveProfile] = 1;
  // Each key takes three bytes in a key table, so 3 * 19 + 2 is the third byte of key 19.
  keyboard.keyMaps[1][3 * 19 + 2] = 0x05;  // A gives B on profile 1
  const std::vector<MacroRecord> macros = {NamedMacro(u"a", 1, {{0, 0x01E, 0}})};
  keyboard.macroArea = EncodeMacroArea(macros, ComputeMacroAreaSizes(macros).withNames, true);
  keyboard.macroArea[2] = keyboard.macroArea[3] = 0xFF;  // length 0xFFFF
  EnsureProfileFolder(folder.Path());
  ProfileRecord cached = DefaultRecord();
  cached.macros = macros;
  // The cache holds the macro that the damaged area cannot deliver; the checks below show the
  // cache file is left byte for byte as it was.
  ASSERT_TRUE(WriteProfileFile(cached, store.CachePath()));
  const std::vector<uint8_t> cacheBefore = ReadBytes(store.CachePath());

  store.ReloadFromKeyboard(false);
  EXPECT_EQ(HeldEntry(state, 1, 0x1E).kind, kKindSingleKey);
  EXPECT_EQ(HeldEntry(state, 1, 0x1E).value, 0x030u);
  // The key tables are taken into the record but the macros are not, even though the cache has
  // one.
  EXPECT_EQ(HeldMacroCount(state), 0);
  EXPECT_EQ(ui.messages, std::vector<std::string>{"PROFILE_MACROS_UNREADABLE"});
  EXPECT_EQ(ReadBytes(store.CachePath()), cacheBefore);

  const KeyMap keyTableBefore = keyboard.keyMaps[1];
  // Apply then writes profile 1's key table back exactly as it was read, instead of writing the
  // factory map.
  EXPECT_EQ(store.Apply().upload.result, 1);
  EXPECT_EQ(keyboard.keyMaps[1], keyTableBefore);
}

// After a damaged macro area only the first macro was read: the key that
// played the second plays the first after an Apply, and the user is told which
// key that is; the key that played the first is not named.
TEST_F(StoreTest, ApplyNamesTheKeysWhoseMacroWasLost) {
  const std::vector<MacroRecord> macros = {NamedMacro(u"a", 1, {{0, 0x01E, 0}}), NamedMacro(u"b", 2, {{0, 0x01E, 1}})};
  const uint32_t size = ComputeMacroAreaSizes(macros).withNames;
  keyboard.macroArea = EncodeMacroArea(macros, size, true);
  keyboard.macroArea[2] = uint8_t(size - 2);  // the area claims to end inside the second block
  // The two entries differ only in their last byte: one plays the second macro, the other the
  // first.
  const uint8_t playsSecond[3] = {5, 1, 1}, playsFirst[3] = {5, 1, 0};
  // Three bytes for key 19 and three for key 20, following the three-bytes-per-key layout.
  std::copy(playsSecond, playsSecond + 3, &keyboard.keyMaps[0][3 * 19]);  // A
  std::copy(playsFirst, playsFirst + 3, &keyboard.keyMaps[0][3 * 20]);
  store.ReloadFromKeyboard(false);
  ASSERT_EQ(HeldMacroCount(state), 1);

  // A new RecordingUi, so only the messages and texts from Apply are checked, not those from the
  // reload.
  ui = RecordingUi{};
  EXPECT_EQ(store.Apply().upload.result, 1);
  EXPECT_EQ(ui.messages, std::vector<std::string>{"KEYS_MACRO_MISSING"});
  // Only key 19, which played the lost second macro, is named; key 20 still plays the macro it
  // had.
  EXPECT_EQ(ui.texts, std::vector<std::u16string>{u"IDS_KEYBOARD_A: macro lost"});
}

TEST_F(StoreTest, SnapshotFailsWithoutAKeyboardAndLeavesTheFile) {
  const std::string path = folder.File("snap.tvp");
  // A one-byte file, so the check below shows that a failed snapshot neither truncates nor
  // replaces it.
  WriteBytes(path, {9});
  keyboard.present = false;
  EXPECT_EQ(KeyboardSnapshot(state, keyboard, texts, path), 0);
  EXPECT_EQ(ReadBytes(path), std::vector<uint8_t>{9});
}

TEST_F(StoreTest, ReloadWithoutKeyboardGivesTheDefaultRecordAndKeepsTheCache) {
  EnsureProfileFolder(folder.Path());
  WriteBytes(store.CachePath(), {1, 2});
  // The held record is changed first, so the checks below can tell that the reload replaced it.
  state.record.Edit([](ProfileRecord& record) {
    record.macros = {NamedMacro(u"x", 1, {})};
    EntryAt(record, 0, 0x1E).kind = kKindDisabled;
  });
  keyboard.present = false;
  store.ReloadFromKeyboard(false);
  const ProfileRecord expected = DefaultRecord();
  EXPECT_TRUE(HeldHeaderIs(state, *expected.header));
  // Entries 256 and 273 of block 0 hold the default record's codes 0x0301 and 0x1309; these are
  // the same codes the G-key test writes in slot kFirstGKeySlot and 17 slots further on.
  EXPECT_EQ(HeldEntry(state, 0, 256).code, 0x0301);
  EXPECT_EQ(HeldEntry(state, 0, 273).code, 0x1309);
  EXPECT_EQ(HeldMacroCount(state), 0);
  // With no keyboard the two-byte cache file stays as it was; it is not replaced by the default
  // record.
  EXPECT_EQ(ReadBytes(store.CachePath()), (std::vector<uint8_t>{1, 2}));
  EXPECT_FALSE(ui.modified);
  // The profiles are refreshed with -1, since no active profile could be read.
  EXPECT_EQ(ui.refreshedProfiles, std::vector<int>{-1});
}

TEST_F(StoreTest, ReloadTakesTheKeyboardIntoTheCacheAndTheRecord) {
  keyboard.settings[kSettingsActiveProfile] = 2;
  keyboard.keyMaps[2][3 * 19 + 2] = 0x05;  // A now gives B on profile 2
  // A quiet reload with profile 2 active; no cache file was made first, yet the checks below find
  // one written, unlike Apply and SaveToCache.
  store.ReloadFromKeyboard(true);
  EXPECT_EQ(HeldEntry(state, 2, 0x1E).kind, kKindSingleKey);
  EXPECT_EQ(HeldEntry(state, 2, 0x1E).value, 0x030u);
  // The cache now has the size of a full file, not the earlier state of no file.
  EXPECT_EQ(ReadBytes(store.CachePath()).size(), 32832u);
  EXPECT_EQ(ui.refreshedProfiles, std::vector<int>{2});
  EXPECT_TRUE(ui.modified);  // quiet: the modified flag is left alone
}

TEST_F(StoreTest, ReadingTheKeyboardThroughItsFaults) {
  std::vector<MacroRecord> macros = {NamedMacro(u"a", 1, {{0, 0x01E, 0}})};
  const std::vector<uint8_t> area = EncodeMacroArea(macros, ComputeMacroAreaSizes(macros).withNames, true);
  const std::vector<std::string> allRead = {"ReadSettings", "ReadKeyMap 0",     "ReadKeyMap 1",
                                            "ReadKeyMap 2", "ReadMacroArea 16", "ReadMacroArea 28"};
  struct Case {
    const char* what;
    void (*fault)(FakeKeyboard&);
    KeyboardRead read;
    // Counts from the start of allRead, so 1 means only the settings were read and 6 means every
    // read, including both reads of the macro area.
    size_t commands;  // how far down allRead the reads got
    size_t macros;
  } cases[] = {
      {"active profile 3 is taken as a profile", [](FakeKeyboard& k) { k.settings[kSettingsActiveProfile] = 3; },
       KeyboardRead::kComplete, 6, 1},
      {"active profile 4 is not", [](FakeKeyboard& k) { k.settings[kSettingsActiveProfile] = 4; },
       KeyboardRead::kUnreadable, 1, 0},
      {"a key table cannot be read", [](FakeKeyboard& k) { k.failKeyMapRead = true; }, KeyboardRead::kUnreadable, 2, 0},
      {"the area after its header cannot be read", [](FakeKeyboard& k) { k.failAreaReadsAfterHeader = true; },
       KeyboardRead::kMacrosUnreadable, 6, 0},
  };
  for (const Case& c : cases) {
    FakeKeyboard faulty;
    faulty.macroArea = area;
    faulty.keyMaps[2][3 * 19 + 2] = 0x05;  // A gives B on profile 2
    c.fault(faulty);
    // Reset for each case, so a value one case reads does not change the next case.
    state.activeProfile = -1;
    ProfileRecord read = DefaultRecord();
    EXPECT_EQ(ReadKeyboard(state, faulty, texts, read), c.read) << c.what;
    EXPECT_EQ(faulty.log, std::vector<std::string>(allRead.begin(), allRead.begin() + c.commands)) << c.what;
    EXPECT_EQ(read.MacroCount(), c.macros) << c.what;
    // When the whole read is refused, the entry keeps the default record's value 0; in every other
    // case the changed key table comes through.
    EXPECT_EQ(EntryAt(read, 2, 0x1E).value, c.read == KeyboardRead::kUnreadable ? 0u : 0x030u) << c.what;
  }
}

TEST_F(StoreTest, ReloadThatCannotReadAKeyTableGivesTheDefaultRecordAndKeepsTheCache) {
  EnsureProfileFolder(folder.Path());
  WriteBytes(store.CachePath(), {1, 2});
  // This held entry is changed first, so the header check below can tell that the default record
  // replaced it.
  state.record.Edit([&](ProfileRecord& record) { EntryAt(record, 0, 0x1E).kind = kKindDisabled; });
  keyboard.failKeyMapRead = true;
  store.ReloadFromKeyboard(false);
  EXPECT_TRUE(HeldHeaderIs(state, *DefaultRecord().header));
  EXPECT_EQ(ReadBytes(store.CachePath()), (std::vector<uint8_t>{1, 2}));
  // Same key as in the earlier reload test, taken from the message the user sees.
  EXPECT_EQ(ui.messages, std::vector<std::string>{"PROFILE_KEYS_UNREADABLE"})
      << "the user learns the window shows defaults";

  ui.messages.clear();
  keyboard.present = false;
  store.ReloadFromKeyboard(false);
  // A missing keyboard also gives the default record, but with no message.
  EXPECT_TRUE(ui.messages.empty()) << "no keyboard: nothing to tell";
}

// The keyboard was read, but the cache cannot be written: the record still
// holds what the keyboard holds, so no later Apply writes anything else there.
TEST_F(StoreTest, ReloadThatCannotWriteTheCacheStillTakesTheKeyboard) {
  keyboard.keyMaps[0][3 * 19 + 2] = 0x05;
  EnsureProfileFolder(folder.Path());
  // A folder where the cache file should be makes the write fail without a keyboard fault.
  std::filesystem::create_directories(std::filesystem::u8path(store.CachePath()));  // a folder in its place
  store.ReloadFromKeyboard(false);
  EXPECT_EQ(HeldEntry(state, 0, 0x1E).value, 0x030u);
  EXPECT_TRUE(std::filesystem::is_directory(std::filesystem::u8path(store.CachePath())));
  // Even with the cache unwritten, the window is not left marked modified: the record matches the
  // keyboard.
  EXPECT_FALSE(ui.modified);
}

// A writer killed between its temporary and the rename leaves the temporary;
// the next reload, the program's start, removes it and nothing else.
TEST_F(StoreTest, ReloadRemovesLeftoverTemporariesOfTheCache) {
  EnsureProfileFolder(folder.Path());
  // The first name has the pattern of the cache writer's temporaries: the cache path, a dot, 16
  // hex digits and .new. A plain .tmp next to it does not match.
  const std::string leftover = store.CachePath() + ".00ff00ff00ff00ff.new", other = store.CachePath() + ".tmp";
  WriteLeftover(leftover, {1});
  WriteBytes(other, {2});
  store.ReloadFromKeyboard(true);
  EXPECT_FALSE(std::filesystem::exists(std::filesystem::u8path(leftover)));
  // Only the name that matches the pattern is deleted; the other file keeps its one byte.
  EXPECT_EQ(ReadBytes(other), std::vector<uint8_t>{2});
}

TEST_F(StoreTest, ApplySavesTheCacheAndUploadsTheActiveProfile) {
  state.activeProfile = 2;
  state.record.Edit([&](ProfileRecord& record) { EntryAt(record, 2, 0x1E) = {kKindSingleKey, 0, 0x030, 0, 0}; });
  // Without a cache file nothing is written there and Apply is not done: the
  // window stays modified and says why.
  const ApplyOutcome missing = store.Apply();
  // With no cache file the upload is still done, but the outcome is not Done, because saved is
  // false.
  EXPECT_FALSE(missing.saved);
  EXPECT_EQ(missing.upload.result, 1);
  EXPECT_FALSE(missing.Done());
  EXPECT_FALSE(FileExists(store.CachePath()));
  // The failure text names the cache failure; the full layout of these texts is tested in
  // ApplyFailure.
  EXPECT_NE(ApplyFailureText(missing, store.CachePath(), texts).find(u"MAIN_APPLY_CACHE_FAILED"), std::u16string::npos);

  EnsureProfileFolder(folder.Path());
  // An empty file is enough: its existence turns saving on, and Apply replaces its contents.
  WriteBytes(store.CachePath(), {});
  keyboard.log.clear();
  EXPECT_TRUE(store.Apply().Done());
  ProfileRecord cached;
  ASSERT_EQ(LoadProfileFile(store.CachePath(), cached).result, 1);
  EXPECT_EQ(EntryAt(cached, 2, 0x1E).value, 0x030u);
  // The changed entry on profile 2 reaches the third byte of key 19 in the key table.
  EXPECT_EQ(keyboard.keyMaps[2][3 * 19 + 2], 0x05);
  // Only the changed profile's table is written, once; profile 0, which did not change, gets no
  // write.
  EXPECT_EQ(std::count(keyboard.log.begin(), keyboard.log.end(), "WriteKeyMap 2"), 1);
  EXPECT_EQ(std::count(keyboard.log.begin(), keyboard.log.end(), "WriteKeyMap 0"), 0);
}

TEST_F(StoreTest, SaveToCacheOnlyWhenTheCacheExists) {
  // Returns 0 and makes no file while the cache is absent.
  EXPECT_EQ(store.SaveToCache(), 0);
  EXPECT_FALSE(FileExists(store.CachePath()));
  EnsureProfileFolder(folder.Path());
  WriteBytes(store.CachePath(), {});
  EXPECT_EQ(store.SaveToCache(), 1);
  // Once an empty file exists, the save fills it with a profile file that passes the check.
  EXPECT_EQ(CheckProfileFile(store.CachePath()).result, 1);
}

TEST_F(StoreTest, ActiveProfileIsCachedAndReReadAfterAFailedSet) {
  keyboard.settings[kSettingsActiveProfile] = 1;
  EXPECT_EQ(store.GetActiveProfile(), 1);
  keyboard.settings[kSettingsActiveProfile] = 2;
  // The first read is stored in state.activeProfile, so a change on the keyboard is not seen while
  // that value holds.
  EXPECT_EQ(store.GetActiveProfile(), 1);  // cached
  store.SetActiveProfile(2);
  EXPECT_EQ(state.activeProfile, 2);
  EXPECT_EQ(keyboard.settings[kSettingsActiveProfile], 2);
  keyboard.failSettingsWrite = true;
  store.SetActiveProfile(0);
  // A failed write drops the stored value to -1, so the next GetActiveProfile reads the keyboard
  // again and finds its real value, 2.
  EXPECT_EQ(state.activeProfile, -1);  // the write failed: re-read on next use
  keyboard.failSettingsWrite = false;
  EXPECT_EQ(store.GetActiveProfile(), 2);
  keyboard.present = false;
  store.SetActiveProfile(0);
  // With no keyboard the settings cannot be read, so nothing is written and the stored 2 stays.
  EXPECT_EQ(state.activeProfile, 2);  // the settings could not be read: nothing done
  state.activeProfile = -1;
  // With no keyboard and nothing stored, the answer is -1.
  EXPECT_EQ(store.GetActiveProfile(), -1);
}

TEST_F(StoreTest, SwitchWithoutChanges) {
  struct Case {
    int index;
    int active;
  } cases[] = {{1, 1}, {3, 0}, {7, 0}};
  for (const Case& c : cases) {
    keyboard.settings[kSettingsActiveProfile] = 2;
    EXPECT_EQ(store.SwitchProfile(c.index), 1);
    EXPECT_EQ(keyboard.settings[kSettingsActiveProfile], c.active) << c.index;
    // With nothing unsaved, each switch is reported as a quiet switch to the profile actually set,
    // and that profile is refreshed.
    EXPECT_EQ(ui.quietSwitches.back(), c.active);
    EXPECT_EQ(ui.refreshedProfiles.back(), c.active);
  }
  // The caption is refreshed once for each of the three switches, and no question is asked.
  EXPECT_EQ(ui.captionRefreshes, 3);
  EXPECT_TRUE(ui.questions.empty());
}

TEST_F(StoreTest, SwitchRefusedWhileEditing) {
  ui.editing = true;
  EXPECT_EQ(store.SwitchProfile(1), 0);
  // The message key is matched exactly as the store spells it.
  EXPECT_EQ(ui.messages, std::vector<std::string>{"PROFILE_SEELCT_PROMPT2"});
  // Refused before any keyboard command, so the active profile is not even read.
  EXPECT_TRUE(keyboard.log.empty());
}

TEST_F(StoreTest, SwitchWithChangesAppliesOnYes) {
  ui.unsaved = true;
  ui.answerYes = true;
  EXPECT_EQ(store.SwitchProfile(2), 1);
  // With unsaved changes, the question is asked once; Yes applies them through the UI and then
  // switches, with no quiet switch.
  EXPECT_EQ(ui.questions, std::vector<std::string>{"PROFILE_SELECT_PROMPT"});
  EXPECT_EQ(ui.applies, 1);
  EXPECT_EQ(keyboard.settings[kSettingsActiveProfile], 2);
  EXPECT_TRUE(ui.quietSwitches.empty());
}

TEST_F(StoreTest, SwitchWithChangesDiscardsThemOnNo) {
  // The cache holds Disabled for this key, while the held record gets MacroStop as the unsaved
  // change.
  ProfileRecord cached = DefaultRecord();
  EntryAt(cached, 0, 0x1E).kind = kKindDisabled;
  EnsureProfileFolder(folder.Path());
  ASSERT_TRUE(WriteProfileFile(cached, store.CachePath()));
  state.activeProfile = 0;
  state.record.Edit([&](ProfileRecord& record) {
    EntryAt(record, 0, 0x1E).kind = kKindMacroStop;  // the unsaved change
  });
  ui.unsaved = true;
  EXPECT_EQ(store.SwitchProfile(1), 1);
  EXPECT_EQ(ui.applies, 0);
  EXPECT_FALSE(ui.modified);
  // No reloads the cache, so the held entry goes back to the cache's Disabled and the window is no
  // longer modified.
  EXPECT_EQ(HeldEntry(state, 0, 0x1E).kind, kKindDisabled);
  EXPECT_EQ(state.activeProfile, 1);
}

// A second switch asked for while the first one's question shows skips the
// question and switches; the first then goes on with its answer.
TEST_F(StoreTest, ASwitchWhileThePromptShowsSkipsThePrompt) {
  class AskingUi : public RecordingUi {
   public:
    // While the question is on screen, asks for a switch to profile 2 and records that call's
    // result, then answers No to the outer question.
    bool AskYesNo(std::string_view key, const std::u16string& text) override {
      RecordingUi::AskYesNo(key, text);
      inner = store->SwitchProfile(2);
      return false;
    }
    ProfileStore* store = nullptr;
    int inner = -1;
  } asking;
  ProfileStore promptStore{state, keyboard, texts, asking, folder.Path()};
  asking.store = &promptStore;
  asking.unsaved = true;
  EnsureProfileFolder(folder.Path());
  // Export writes the held record to the cache, so the No answer has a cache to reload.
  ASSERT_TRUE(store.Export(store.CachePath()));
  state.activeProfile = 0;

  EXPECT_EQ(promptStore.SwitchProfile(1), 1);
  EXPECT_EQ(asking.questions.size(), 1u);
  // The inner switch returned 1 without a second question; the outer one went on after it, so the
  // keyboard ends on 1.
  EXPECT_EQ(asking.inner, 1);
  EXPECT_EQ(std::count(keyboard.log.begin(), keyboard.log.end(), "WriteSettings"), 2);  // to 2, then to 1
  EXPECT_EQ(keyboard.settings[kSettingsActiveProfile], 1);
  EXPECT_FALSE(asking.modified);
}

TEST_F(StoreTest, ANegativeIndexSwitchesNothingButTheStepsStillRun) {
  keyboard.settings[kSettingsActiveProfile] = 2;
  state.activeProfile = 2;
  // A negative index writes no settings; the quiet switch reports -1 all the same.
  EXPECT_EQ(store.SwitchProfile(-1), 1);
  EXPECT_EQ(ui.quietSwitches, std::vector<int>{-1});
  ui.unsaved = true;
  ui.answerYes = true;
  EXPECT_EQ(store.SwitchProfile(-1), 1);
  // Yes still applies the unsaved changes even though no profile is switched to.
  EXPECT_EQ(ui.applies, 1);
  EXPECT_EQ(std::count(keyboard.log.begin(), keyboard.log.end(), "WriteSettings"), 0);
  EXPECT_EQ(keyboard.settings[kSettingsActiveProfile], 2);
  // Each refresh reports the profile the keyboard keeps, 2, and the caption is refreshed for both
  // calls.
  EXPECT_EQ(ui.refreshedProfiles, (std::vector<int>{2, 2}));
  EXPECT_EQ(ui.captionRefreshes, 2);
}

// "No" discards the changes by reloading the cache, which mirrors the active
// profile's keyboard; while that profile is unknown the record is left alone.
TEST_F(StoreTest, NoWithAnUnknownActiveProfileLeavesTheRecord) {
  ProfileRecord cached = DefaultRecord();
  EntryAt(cached, 0, 0x1E).kind = kKindDisabled;
  EnsureProfileFolder(folder.Path());
  ASSERT_TRUE(WriteProfileFile(cached, store.CachePath()));
  // Unlike the No test above, the active profile is unknown here, so the cache is not reloaded
  // over the record.
  state.activeProfile = -1;
  state.record.Edit([&](ProfileRecord& record) { EntryAt(record, 0, 0x1E).kind = kKindMacroStop; });
  ui.unsaved = true;
  EXPECT_EQ(store.SwitchProfile(1), 1);
  EXPECT_FALSE(ui.modified);
  // The unsaved MacroStop stays in the record, yet the window is marked unmodified and the switch
  // to 1 is written.
  EXPECT_EQ(HeldEntry(state, 0, 0x1E).kind, kKindMacroStop);
  EXPECT_EQ(keyboard.settings[kSettingsActiveProfile], 1);
}

TEST_F(StoreTest, ImportValidatesLoadsSavesAndUploadsEverything) {
  ProfileRecord file = DefaultRecord();
  EntryAt(file, 1, 0x1E) = {kKindSingleKey, 0, kKeyRightCtrl, 0, 0};
  const std::string path = folder.File("in.tvp");
  ASSERT_TRUE(WriteProfileFile(file, path));
  EnsureProfileFolder(folder.Path());
  // An empty cache file, so the import's save has somewhere to write.
  WriteBytes(store.CachePath(), {});

  EXPECT_EQ(store.Import(path), ProfileStore::kImportDone);
  EXPECT_EQ(HeldEntry(state, 1, 0x1E).value, uint32_t{kKeyRightCtrl});
  // The cache ends up byte for byte the same as the imported file.
  EXPECT_EQ(ReadBytes(store.CachePath()), ReadBytes(path));
  EXPECT_EQ(keyboard.keyMaps[1][3 * 19 + 2], 0x10);
  // Profile 2's table is written even though the file changed only profile 1, unlike Apply, which
  // writes only the changed table.
  EXPECT_EQ(std::count(keyboard.log.begin(), keyboard.log.end(), "WriteKeyMap 2"), 1);
  EXPECT_FALSE(ui.modified);

  // A file of 32,831 zero bytes.
  WriteBytes(path, std::vector<uint8_t>(32831, 0));
  keyboard.log.clear();
  EXPECT_EQ(store.Import(path), ProfileStore::kImportRefused);
  // The refusal comes before any command reaches the keyboard.
  EXPECT_TRUE(keyboard.log.empty());
}

// A refused restore tells the user why in one message, and the record, the
// cache and the keyboard stay as they were.
TEST_F(StoreTest, ARefusedImportSaysWhyOnceAndChangesNothing) {
  // A header that passes the check but promises a macro the file does not hold.
  ProfileRecord cut = DefaultRecord();
  // The header promises one macro, but only the header area is written to the file, so the file
  // stops where the macros should begin.
  FillFileHeader(*cut.header, 1, 0, cut.header->file.flag);
  WriteBytes(folder.File("cut.tvp"),
             std::vector<uint8_t>(reinterpret_cast<const uint8_t*>(cut.header.get()),
                                  reinterpret_cast<const uint8_t*>(cut.header.get()) + kHeaderAreaSize));
  ASSERT_EQ(CheckProfileFile(folder.File("cut.tvp")).result, kFileValid);
  WriteBytes(folder.File("junk.tvp"), std::vector<uint8_t>(40000, 'x'));
  // A file cut inside its string block: a program key would lose its text.
  ProfileRecord program = DefaultRecord();
  EntryAt(program, 0, 0x10).kind = kKindProgram;
  program.strings[EntryIndex(0, 0x10)] = u"calc.exe";
  ASSERT_TRUE(WriteProfileFile(program, folder.File("texts.tvp")));
  std::vector<uint8_t> texts = ReadBytes(folder.File("texts.tvp"));
  // Cutting four bytes from the end leaves the file short inside its string block.
  texts.resize(texts.size() - 4);
  WriteBytes(folder.File("texts.tvp"), texts);
  // A sound file whose macros need 16 + 100 x (2 + 4 + 40 x 4) bytes even without
  // their names, where the keyboard holds 3,200.
  ProfileRecord large = DefaultRecord();
  // 100 macros of 40 actions each need 16 + 100 x (2 + 4 + 160) = 16,616 bytes, which matches the
  // reason text expected below.
  for (uint16_t id = 1; id <= 100; ++id) large.macros.push_back(NamedMacro(u"m", id, std::vector<MacroAction>(40)));
  ASSERT_TRUE(WriteProfileFile(large, folder.File("large.tvp")));

  EnsureProfileFolder(folder.Path());
  const std::vector<uint8_t> cache = {1, 2, 3};
  // Three bytes, not a valid profile; the checks below compare against them to show the refusal
  // did not touch the cache.
  WriteBytes(store.CachePath(), cache);
  state.record.Edit([&](ProfileRecord& record) {
    EntryAt(record, 0, 0x1E).kind = kKindDisabled;  // the user's own assignment
  });
  struct Case {
    std::string file;
    std::u16string why;
  } cases[] = {
      {"junk.tvp", u"PROFILE_FILE_BAD_MARKER"},    {"cut.tvp", u"PROFILE_FILE_CUT_IN_MACROS"},
      {"texts.tvp", u"PROFILE_FILE_CUT_IN_TEXTS"}, {"absent.tvp", u"PROFILE_FILE_NOT_FOUND"},
      {"large.tvp", u"macros need 16616 of 3200"},
  };
  for (const Case& c : cases) {
    const std::string path = folder.File(c.file);
    // A new RecordingUi with modified set, so each case shows its own one message and shows that
    // the flag stays set.
    ui = RecordingUi{};
    ui.modified = true;
    EXPECT_EQ(store.Import(path), ProfileStore::kImportRefused) << c.file;
    EXPECT_EQ(ui.messages, std::vector<std::string>{"MAIN_PROMPT_INPORT"}) << c.file;
    // The text is the path in UTF-16, then " refused: " and the reason for that case.
    EXPECT_EQ(ui.texts, std::vector<std::u16string>{Utf16FromUtf8(path) + u" refused: " + c.why}) << c.file;
    EXPECT_EQ(HeldEntry(state, 0, 0x1E).kind, kKindDisabled) << c.file;
    EXPECT_EQ(HeldMacroCount(state), 0) << c.file;
    EXPECT_EQ(ReadBytes(store.CachePath()), cache) << c.file;
    EXPECT_TRUE(keyboard.log.empty()) << c.file;
    EXPECT_TRUE(ui.modified) << c.file;
  }
}

// Key codes and macro ids are 16-bit: a file with a larger value was not written
// by the program, and the keyboard would get another key than the file names.
TEST_F(StoreTest, ImportRefusesKeyCodesAndMacroIdsAbove16Bits) {
  struct Case {
    KeyEntry entry;
    const char* what;
  } cases[] = {
      {{kKindSingleKey, 0, 0x1001E, 0, 0}, "key code 0x1001E (A, cut to 16 bits)"},
      {{kKindMacro, 0, 0x10001, 0, 0}, "macro id 0x10001"},
  };
  for (const Case& c : cases) {
    ProfileRecord file = DefaultRecord();
    file.macros = {NamedMacro(u"m", 1, {})};
    // Slot 0x30 of block 0 gets the value that does not fit in 16 bits; the file writer does not
    // stop it.
    EntryAt(file, 0, 0x30) = c.entry;
    const std::string path = folder.File("big.tvp");
    ASSERT_TRUE(WriteProfileFile(file, path));
    keyboard.log.clear();
    EXPECT_EQ(store.Import(path), ProfileStore::kImportRefused) << c.what;
    EXPECT_TRUE(keyboard.log.empty()) << c.what;
    const std::vector<uint8_t> bytes = ReadBytes(path);
    ProfileRecord loaded;
    FileFault fault;
    // LoadProfileBytes returns 0 and fills the fault it is given, so the reason can be checked
    // directly.
    EXPECT_EQ(LoadProfileBytes(bytes.data(), bytes.size(), loaded, &fault), 0) << c.what;
    // Named as the user counts profiles, with the slot and the value.
    EXPECT_EQ(fault.key, "PROFILE_FILE_VALUE_TOO_LARGE") << c.what;
    // Block 0 is reported as profile 1, then the slot 0x30, then the full value that was refused.
    EXPECT_EQ(fault.numbers, (std::vector<long long>{1, 0x30, c.entry.value})) << c.what;
  }
  // Kinds whose value is no key code or id keep their full value.
  ProfileRecord file = DefaultRecord();
  // A function value above 16 bits is imported whole and not refused.
  EntryAt(file, 0, 0x30) = {kKindFunction, 0, 0x10003, 0, 0};
  ASSERT_TRUE(WriteProfileFile(file, folder.File("function.tvp")));
  EXPECT_NE(store.Import(folder.File("function.tvp")), ProfileStore::kImportRefused);
  EXPECT_EQ(HeldEntry(state, 0, 0x30).value, 0x10003u);
}

TEST_F(StoreTest, ImportThatTheKeyboardDoesNotTakeStaysModified) {
  ProfileRecord file = DefaultRecord();
  EntryAt(file, 2, 0x1E).kind = kKindDisabled;
  const std::string path = folder.File("in.tvp");
  ASSERT_TRUE(WriteProfileFile(file, path));
  EnsureProfileFolder(folder.Path());
  WriteBytes(store.CachePath(), {});
  // Writing key table page 2 fails with no answer, so the upload fails after the save succeeded.
  keyboard.failKeyMapWritePage = 2;
  ui.modified = false;

  ApplyOutcome outcome;
  // The optional outcome pointer receives the details: saved, and the last write unanswered.
  EXPECT_EQ(store.Import(path, &outcome), ProfileStore::kImportNotApplied);
  EXPECT_EQ(HeldEntry(state, 2, 0x1E).kind, kKindDisabled);  // loaded all the same
  EXPECT_TRUE(outcome.saved);
  EXPECT_EQ(outcome.upload.lastWrite, device::kNoAnswer);
  // The record now holds the file but the keyboard does not, so the window stays marked modified.
  EXPECT_TRUE(ui.modified);
}

TEST_F(StoreTest, ProfileCaptionNamesTheCacheFileOfTheActiveProfile) {
  state.activeProfile = -1;
  // With no active profile, the caption is the default name text.
  EXPECT_EQ(store.ProfileCaption(), u"DEFAULT_PROFILE_NAME");
  for (int profile : {0, 2}) {
    state.activeProfile = profile;
    // Profiles 0 and 2 both show the cache file's name, since one cache file serves every profile.
    EXPECT_EQ(store.ProfileCaption(), u"$Profile0");
  }
}

TEST(ApplyFailure, SaysWhatFailedAndWhy) {
  testing::FakeTexts texts;
  // Builds an outcome from the saved flag and the upload's result, fit, last write and mismatch;
  // the upload's remaining fields stay empty.
  auto outcome = [](bool saved, int result, int lastWrite, std::optional<MacroFit> fit = MacroFit::kWithNames,
                    std::optional<device::UploadMismatch> mismatch = std::nullopt) {
    ApplyOutcome o;
    o.saved = saved;
    o.upload = {result, fit, lastWrite, mismatch, {}, {}, {}};
    return o;
  };
  struct Case {
    ApplyOutcome outcome;
    std::u16string text;
  } cases[] = {
      {outcome(true, 1, device::kDone), u""},
      {outcome(false, 1, device::kDone),
       u"MAIN_APPLY_FAILED\nMAIN_APPLY_CACHE_FAILEDC:\\cache.tvp\nMAIN_APPLY_CHANGES_KEPT"},
      {outcome(true, 0, device::kNoKeyboard, MacroFit::kRefuse),
       u"MAIN_APPLY_FAILED\nMAIN_APPLY_MACROS_TOO_LARGE\nMAIN_APPLY_CHANGES_KEPT"},
      {outcome(true, 0, device::kRefused), u"MAIN_APPLY_FAILED\nMAIN_APPLY_SERVICE_REFUSED\nMAIN_APPLY_CHANGES_KEPT"},
      {outcome(true, 0, device::kStatusFF),
       u"MAIN_APPLY_FAILED\nMAIN_APPLY_KEYBOARD_ERROR-102\nMAIN_APPLY_CHANGES_KEPT"},
      {outcome(false, 0, device::kNoAnswer, std::nullopt),
       u"MAIN_APPLY_FAILED\nMAIN_APPLY_CACHE_FAILEDC:\\cache.tvp\nMAIN_APPLY_NO_ANSWER\nMAIN_APPLY_CHANGES_KEPT"},
      // The writes were answered, but the keyboard read back holds something else.
      {outcome(true, 0, device::kDone, MacroFit::kWithNames, device::UploadMismatch{device::kDone, 1, 59}),
       u"MAIN_APPLY_FAILED\nMAIN_APPLY_VERIFY_KEYS2@59\nMAIN_APPLY_CHANGES_KEPT"},
      {outcome(true, 0, device::kDone, MacroFit::kWithNames,
               device::UploadMismatch{device::kDone, device::kMacroAreaPage, 0}),
       u"MAIN_APPLY_FAILED\nMAIN_APPLY_VERIFY_MACROS@0\nMAIN_APPLY_CHANGES_KEPT"},
      {outcome(true, 0, device::kDone, MacroFit::kWithNames, device::UploadMismatch{device::kNoAnswer, 0, 0}),
       u"MAIN_APPLY_FAILED\nMAIN_APPLY_VERIFY_UNREADABLE-2\nMAIN_APPLY_CHANGES_KEPT"},
      {[] {
         ApplyOutcome o;
         o.saved = true;
         // An unknown active profile 3 is shown as 4, counted from 1 as the user counts.
         o.upload.unknownActiveProfile = 3;
         return o;
       }(),
       u"MAIN_APPLY_FAILED\nMAIN_APPLY_UNKNOWN_PROFILE4\nMAIN_APPLY_CHANGES_KEPT"},
      // The bytes are there, but a key does not do what was asked: named.
      {outcome(true, 0, device::kDone, MacroFit::kWithNames, device::UploadMismatch{device::kDone, 2, 0, 0x209}),
       u"MAIN_APPLY_FAILED\nMAIN_APPLY_VERIFY_KEY_MEANING3:G1 (B)\nMAIN_APPLY_CHANGES_KEPT"},
  };
  // The cache path is passed as a fixed string, which the cache line repeats after its key.
  for (const Case& c : cases) EXPECT_EQ(ApplyFailureText(c.outcome, "C:\\cache.tvp", texts), c.text);
}

// Assignments the keyboard has no position for are told once per upload, by
// name; the rest is written and the Apply succeeds.
TEST_F(StoreTest, ApplyNamesTheKeysTheKeyboardDoesNotHave) {
  state.activeProfile = 0;
  state.record.Edit([&](ProfileRecord& record) {
    // A G-key assignment the keyboard has no position for; the upload still succeeds.
    EntryAt(record, 0, kFirstGKeySlot) = {kKindMultimedia, 0x0301, 6, 0, 0};
  });
  EXPECT_EQ(store.Apply().upload.result, 1);
  // The message appears once for the whole upload, and its text lists the keys that have no
  // position.
  EXPECT_EQ(ui.messages, std::vector<std::string>{"KEYS_NOT_ON_KEYBOARD"});
  EXPECT_EQ(ui.texts, std::vector<std::u16string>{u"G1: not here"});

  state.record.Edit([&](ProfileRecord& record) {
    EntryAt(record, 0, kFirstGKeySlot + 17) = {kKindSingleKey, 0x1309, kKeyMouseRight, 0, 0};
  });
  // Only the texts are cleared, so the second text alone is checked: both keys in one line, with
  // the plural wording.
  ui.texts.clear();
  EXPECT_EQ(store.Apply().upload.result, 1);
  EXPECT_EQ(ui.texts, std::vector<std::u16string>{u"G1, G9 (B): none here"});
}

// An Apply the unplug cut short leaves the window modified: the keyboard's
// next arrival keeps the window's changes for Apply to write, and says so.
TEST_F(StoreTest, AnArrivalKeepsChangesNotYetApplied) {
  state.activeProfile = 0;
  state.record.Edit([&](ProfileRecord& record) {
    // The held change that an interrupted Apply did not write.
    EntryAt(record, 0, 0x1E).kind = kKindDisabled;  // the pending change
  });
  ui.unsaved = true;
  ui.modified = true;
  // With unsaved changes the arrival reads nothing, keeps the record and the modified flag, and
  // says so once.
  store.ReloadAtArrival();
  EXPECT_EQ(HeldEntry(state, 0, 0x1E).kind, kKindDisabled);
  EXPECT_TRUE(ui.modified);
  EXPECT_EQ(ui.messages, std::vector<std::string>{"PROFILE_PENDING_KEPT"});
  EXPECT_TRUE(keyboard.log.empty()) << "nothing read over the changes";

  ui.unsaved = false;  // nothing pending: the keyboard is read
  // With nothing unsaved, the arrival reads the keyboard over the record and clears the modified
  // flag.
  store.ReloadAtArrival();
  EXPECT_EQ(HeldEntry(state, 0, 0x1E).kind, kKindDefault);
  EXPECT_FALSE(ui.modified);
}

TEST_F(StoreTest, UploadShowsTheFitMessages) {
  // With no macro space, even the default record's macro area does not fit, so the upload is
  // refused and the fit message is shown.
  state.mirror.macroCapacity = 0;
  EXPECT_EQ(store.Upload(true).result, 0);
  EXPECT_EQ(ui.messages, std::vector<std::string>{"EXTRA_MACRO_TOO_LONG"});
}

TEST_F(StoreTest, SpaceMessageComesAfterTheWrites) {
  // Remembers how far the keyboard's command log had got when a message appeared.
  class OrderUi : public RecordingUi {
   public:
    explicit OrderUi(const FakeKeyboard& keyboard) : keyboard_(keyboard) {}
    void ShowMessage(std::string_view key, const std::u16string& text) override {
      RecordingUi::ShowMessage(key, text);
      commandsBefore.push_back(keyboard_.log.size());
    }
    std::vector<size_t> commandsBefore;

   private:
    const FakeKeyboard& keyboard_;
  } orderUi(keyboard);
  // A second store tied to OrderUi, so messages reach the recording subclass and not the fixture's
  // ui.
  ProfileStore tightStore{state, keyboard, texts, orderUi, folder.Path()};
  state.record.Edit([](ProfileRecord& record) {
    // A 200-character name on one macro of 10 actions: it fits only if the names are left out.
    record.macros = {NamedMacro(std::u16string(200, u'n'), 1, std::vector<MacroAction>(10))};
  });
  state.mirror.macroCapacity = 128;  // 16 + 2 + 4 + 40 = 62 fits, 462 with the name does not
  EXPECT_EQ(tightStore.Upload(true).result, 1);
  ASSERT_EQ(orderUi.messages, std::vector<std::string>{"EXTRA_PROFILE_SPACE_TIGHT"});
  // The space message comes after the last command, not before the writes.
  EXPECT_EQ(orderUi.commandsBefore[0], keyboard.log.size());
  EXPECT_NE(std::find(keyboard.log.begin(), keyboard.log.end(), "End"), keyboard.log.end());
  // The second command writes the 62-byte area without names.
  EXPECT_EQ(keyboard.log[1], "WriteMacroArea 62");
}

// Records each write as section/name=value, with the value in UTF-8, in the order the writes are
// made.
class RecordingSettings : public SettingsWriter {
 public:
  void WriteString(std::string_view section, const std::string& name, const std::u16string& value) override {
    writes.push_back(std::string(section) + "/" + name + "=" + Utf8FromUtf16(value));
  }
  std::vector<std::string> writes;
};

TEST(ProfileList, RowsThenTheirCount) {
  RecordingSettings settings;
  // The rows are written as PROFILE01 and on, and only after them PROFILE00, which holds their
  // count.
  RecordProfileList(settings, {u"C:\\a.tvp", u"D:\\b.tvp"});
  const std::vector<std::string> expected = {"PROFILES/PROFILE01=C:\\a.tvp", "PROFILES/PROFILE02=D:\\b.tvp",
                                             "PROFILES/PROFILE00=2"};
  EXPECT_EQ(settings.writes, expected);

  // Numbers take two digits at least, no more than they need.
  RecordingSettings ten;
  // Ten rows give ten row writes plus the count, 11 in all; writes 8 and 9 are rows nine and ten,
  // where the number grows to two real digits.
  RecordProfileList(ten, std::vector<std::u16string>(10, u"p.tvp"));
  ASSERT_EQ(ten.writes.size(), 11u);
  EXPECT_EQ(ten.writes[8], "PROFILES/PROFILE09=p.tvp");
  EXPECT_EQ(ten.writes[9], "PROFILES/PROFILE10=p.tvp");
  EXPECT_EQ(ten.writes[10], "PROFILES/PROFILE00=10");
}

}  // namespace
}  // namespace tavrel
