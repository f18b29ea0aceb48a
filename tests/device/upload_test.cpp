#include "device/upload.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>

#include "device/keymap_conversion.h"
#include "link_fixture.h"
#include "model/key_codes.h"
#include "sim/factory_key_map.h"
#include "testkit/store_doubles.h"

namespace tavrel {
namespace {

using testing::FakeKeyboard;

constexpr int kPositionOfA = 19;  // 02 02 04 in the built-in default map

KeyEntry Entry(uint16_t kind, uint32_t value) { return KeyEntry{kind, 0, value, 0, 0}; }

MacroRecord MacroWithId(uint16_t id) {
  MacroRecord macro;
  std::memset(&macro, 0, sizeof macro);
  macro.id = id;
  macro.cycles = 1;
  return macro;
}

TEST(MatrixCodeOfEntry, EachKindGivesTheKeyboardsCode) {
  const uint8_t d[3] = {2, 2, 0x04};
  const std::vector<MacroRecord> macros = {MacroWithId(3), MacroWithId(7)};
  struct Case {
    KeyEntry entry;
    std::array<uint8_t, 3> matrix;
  } cases[] = {
      {Entry(kKindDefault, 0), {2, 2, 0x04}},
      {Entry(kKindDisabled, 0), {0, 0, 0}},
      {Entry(kKindSingleKey, kKeyRightCtrl), {2, 1, 0x10}},
      {Entry(kKindSingleKey, kKeyLeftShift), {2, 1, 0x02}},
      {Entry(kKindSingleKey, kKeyMouseLeft), {1, 1, 1}},
      {Entry(kKindSingleKey, kKeyMouseMiddle), {1, 1, 4}},
      {Entry(kKindSingleKey, kKeyWheelUp), {1, 5, 0x01}},
      {Entry(kKindSingleKey, kKeyWheelDown), {1, 5, 0xFF}},
      {Entry(kKindSingleKey, 0x030), {2, 2, 0x05}},  // B
      {Entry(kKindSingleKey, 0x15F), {2, 2, 0x00}},  // Sleep is no keyboard-page key
      {Entry(kKindProgram, 12), {2, 2, 0x04}},
      {Entry(kKindMacro, 7), {5, 1, 1}},
      {Entry(kKindMacro, 99), {5, 1, 0}},
      {Entry(kKindMacroStop, 0), {5, 2, 0}},
      {Entry(kKindText, 12), {0, 0, 0}},
      {Entry(kKindMultimedia, 6), {3, 0xE9, 0x00}},
      {Entry(kKindMultimedia, 0), {3, 0x83, 0x01}},
      {Entry(kKindFunction, 0x103), {5, 5, 0x03}},
  };
  for (const Case& c : cases) {
    uint8_t out[3];
    device::MatrixCodeOfEntry(c.entry, d, macros, out);
    EXPECT_EQ((std::array<uint8_t, 3>{out[0], out[1], out[2]}), c.matrix)
        << "kind " << c.entry.kind << " value " << std::hex << c.entry.value;
  }
}

TEST(ConvertKeyTable, ReadsBackWhatTheUploadWrites) {
  struct Case {
    KeyEntry written;
    KeyEntry readBack;
  } cases[] = {
      {Entry(kKindSingleKey, kKeyRightCtrl), Entry(kKindSingleKey, kKeyRightCtrl)},
      {Entry(kKindSingleKey, kKeyWheelDown), Entry(kKindSingleKey, kKeyWheelDown)},
      {Entry(kKindSingleKey, 0x030), Entry(kKindSingleKey, 0x030)},
      {Entry(kKindMacro, 99), Entry(kKindMacro, 1)},  // unknown id: first macro
      {Entry(kKindMacroStop, 0), Entry(kKindMacroStop, 0)},
      {Entry(kKindMultimedia, 6), Entry(kKindMultimedia, 6)},
      {Entry(kKindFunction, 4), Entry(kKindFunction, 4)},
      {Entry(kKindDisabled, 0), Entry(kKindDisabled, 0)},
      {Entry(kKindText, 0), Entry(kKindDisabled, 0)},
      {Entry(kKindProgram, 0), Entry(kKindDefault, 0)},
  };
  const KeyMap& defaults = BuiltInDefaultKeyMap();
  for (const Case& c : cases) {
    std::vector<KeyEntry> block(kEntriesPerBlock, KeyEntry{});
    block[0x1E] = c.written;
    const KeyMap table = device::BuildKeyTable(block.data(), defaults, {MacroWithId(5)});
    std::vector<KeyEntry> back(kEntriesPerBlock);
    device::ConvertKeyTable(table.data(), defaults, back.data());
    EXPECT_EQ(back[0x1E].kind, c.readBack.kind) << "written kind " << c.written.kind;
    EXPECT_EQ(back[0x1E].value, c.readBack.value) << "written kind " << c.written.kind;
    EXPECT_EQ(back[256].code, 0x0301);  // G-key identifiers restored
    EXPECT_EQ(back[273].code, 0x1309);
  }
}

TEST(ConvertKeyTable, CodesWithoutAnEntryBecomeDisabled) {
  const KeyMap& defaults = BuiltInDefaultKeyMap();
  struct Case {
    std::array<uint8_t, 3> matrix;
    uint16_t kind;
    uint32_t value;
  } cases[] = {
      {{5, 9, 0}, kKindDisabled, 0},
      {{3, 0x34, 0x12}, kKindDisabled, 0},  // consumer usage not in the multimedia list
      {{2, 2, 0xFE}, kKindDisabled, 0},     // usage of no key
      {{2, 7, 0x04}, kKindDisabled, 0},
      {{4, 0x82, 0}, kKindDisabled, 0},
      {{1, 3, 3}, kKindSingleKey, 0},  // another mouse code: a single key without code
  };
  for (const Case& c : cases) {
    KeyMap table = defaults;
    std::copy(c.matrix.begin(), c.matrix.end(), table.begin() + 3 * kPositionOfA);
    std::vector<KeyEntry> block(kEntriesPerBlock);
    device::ConvertKeyTable(table.data(), defaults, block.data());
    EXPECT_EQ(block[0x1E].kind, c.kind) << int(c.matrix[0]) << " " << int(c.matrix[1]);
    EXPECT_EQ(block[0x1E].value, c.value);
  }
}

TEST(BuildKeyTable, LeavesPositionsWithoutAKeyAndTheTail) {
  KeyMap defaults = BuiltInDefaultKeyMap();
  defaults[400] = 0x5A;  // the tail is passed back unchanged
  std::vector<KeyEntry> block(kEntriesPerBlock, Entry(kKindDisabled, 0));
  const KeyMap table = device::BuildKeyTable(block.data(), defaults, {});
  EXPECT_EQ(table[400], 0x5A);
  EXPECT_EQ(table[3 * 0], 5);  // 05 00 00 names no key: left as it is
  EXPECT_EQ(table[3 * kPositionOfA], 0);
}

// The built-in map has the "=" key (usage 0x2E) at positions 54 and 105. The
// record has one entry per key, so a remap of "=" goes to both positions; of a
// keyboard whose two positions differ, the later position is read back, and the
// next upload writes that to both.
TEST(BuildKeyTable, AKeyAtTwoPositionsIsOneEntry) {
  const KeyMap& defaults = BuiltInDefaultKeyMap();
  const auto at = [](const KeyMap& table, int position) {
    return std::array<uint8_t, 3>{table[3 * position], table[3 * position + 1], table[3 * position + 2]};
  };
  ASSERT_EQ(CodeOfMatrix(&defaults[3 * 54]), 0x00D);
  ASSERT_EQ(CodeOfMatrix(&defaults[3 * 105]), 0x00D);
  std::vector<KeyEntry> block(kEntriesPerBlock);
  block[0x0D] = Entry(kKindSingleKey, 0x030);
  const KeyMap written = device::BuildKeyTable(block.data(), defaults, {});
  EXPECT_EQ(at(written, 54), (std::array<uint8_t, 3>{2, 2, 0x05}));
  EXPECT_EQ(at(written, 105), (std::array<uint8_t, 3>{2, 2, 0x05}));

  struct Case {
    uint8_t at54, at105;
    uint32_t readBack;
  } cases[] = {
      {0x05, 0x2E, 0x030},  // only 54 changed: B
      {0x2E, 0x06, 0x02E},  // only 105 changed: C
      {0x05, 0x06, 0x02E},  // both: the later position, C
  };
  for (const Case& c : cases) {
    KeyMap table = defaults;
    table[3 * 54 + 2] = c.at54;
    table[3 * 105 + 2] = c.at105;
    device::ConvertKeyTable(table.data(), defaults, block.data());
    EXPECT_EQ(block[0x0D].kind, kKindSingleKey);
    EXPECT_EQ(block[0x0D].value, c.readBack) << int(c.at54) << " " << int(c.at105);
  }
}

class UploadTest : public ::testing::Test {
 protected:
  void SetUp() override {
    state.record.Edit(BuildDefaultRecord);
    state.mirror.macroCapacity = 3200;
  }
  ProgramState state;
  FakeKeyboard keyboard;
};

TEST_F(UploadTest, ApplyWritesOnlyTheActiveProfile) {
  state.activeProfile = 1;
  state.record.Edit([&](ProfileRecord& record) { EntryAt(record, 1, 0x1E) = Entry(kKindMultimedia, 6); });
  const device::UploadResult result = device::Upload(state, keyboard, false);
  EXPECT_EQ(result.result, 1);
  EXPECT_EQ(result.macroFit, MacroFit::kWithNames);
  const std::vector<std::string> expected = {"Begin", "WriteMacroArea 16", "WriteKeyMap 1",
                                             "End",   "ReadMacroArea 16",  "ReadKeyMap 1"};
  EXPECT_EQ(keyboard.log, expected);
  EXPECT_EQ(keyboard.keyMaps[1][3 * kPositionOfA], 3);
  EXPECT_EQ(keyboard.keyMaps[1][3 * kPositionOfA + 1], 0xE9);
}

TEST_F(UploadTest, ImportWritesAllThreeProfilesInOrder) {
  const device::UploadResult result = device::Upload(state, keyboard, true);
  EXPECT_EQ(result.result, 1);
  // What was written is read back after End.
  const std::vector<std::string> expected = {
      "Begin", "WriteMacroArea 16", "WriteKeyMap 0", "WriteKeyMap 1", "WriteKeyMap 2",
      "End",   "ReadMacroArea 16",  "ReadKeyMap 0",  "ReadKeyMap 1",  "ReadKeyMap 2"};
  EXPECT_EQ(keyboard.log, expected);
}

TEST_F(UploadTest, ActiveProfileIsReadWhenUnknown) {
  keyboard.settings[kSettingsActiveProfile] = 2;
  device::Upload(state, keyboard, false);
  const std::vector<std::string> expected = {
      "ReadSettings", "Begin", "WriteMacroArea 16", "WriteKeyMap 2", "End", "ReadMacroArea 16", "ReadKeyMap 2"};
  EXPECT_EQ(keyboard.log, expected);
  EXPECT_EQ(state.activeProfile, 2);
}

TEST_F(UploadTest, WithoutAReadableActiveProfileApplyWritesNothing) {
  keyboard.failSettingsRead = true;
  const device::UploadResult apply = device::Upload(state, keyboard, false);
  EXPECT_EQ(apply.result, 0);
  EXPECT_FALSE(apply.macroFit);
  EXPECT_EQ(keyboard.log, std::vector<std::string>{"ReadSettings"});
  EXPECT_EQ(state.activeProfile, -1);
  // An import writes all three profiles and needs none.
  EXPECT_EQ(device::Upload(state, keyboard, true).result, 1);

  // A keyboard that names a profile it does not have: nothing written, and said so.
  keyboard.failSettingsRead = false;
  keyboard.settings[kSettingsActiveProfile] = 3;
  state.activeProfile = -1;
  keyboard.log.clear();
  const device::UploadResult unknown = device::Upload(state, keyboard, false);
  EXPECT_EQ(unknown.result, 0);
  EXPECT_EQ(unknown.unknownActiveProfile, 3);
  EXPECT_EQ(keyboard.log, std::vector<std::string>{"ReadSettings"});
}

TEST_F(UploadTest, OnlyTheLastKeyTableDecides) {
  keyboard.failKeyMapWritePage = 1;
  EXPECT_EQ(device::Upload(state, keyboard, true).result, 1);
  keyboard.failKeyMapWritePage = 2;
  keyboard.log.clear();
  EXPECT_EQ(device::Upload(state, keyboard, true).result, 0);
  EXPECT_EQ(keyboard.log.back(), "End");  // nothing is read back after a failed write
  keyboard.present = false;
  EXPECT_EQ(device::Upload(state, keyboard, true).result, 0);
}

// Only the last key table decides whether the writes were done; the read-back
// then decides whether the keyboard holds them.
TEST_F(UploadTest, AFailedMacroAreaWriteIsCaughtByTheReadBack) {
  state.record.Edit([](ProfileRecord& record) { record.macros = {MacroWithId(1)}; });
  keyboard.failMacroAreaWrite = true;
  state.verifyUploads = false;
  const device::UploadResult unchecked = device::Upload(state, keyboard, true);
  EXPECT_EQ(unchecked.result, 1);
  EXPECT_FALSE(unchecked.mismatch);
  EXPECT_EQ(std::count(keyboard.log.begin(), keyboard.log.end(), "ReadMacroArea 22"), 0);

  state.verifyUploads = true;
  const device::UploadResult checked = device::Upload(state, keyboard, true);
  EXPECT_EQ(checked.result, 0);
  EXPECT_EQ(checked.lastWrite, device::kDone);
  ASSERT_TRUE(checked.mismatch);
  EXPECT_EQ(checked.mismatch->readResult, device::kDone);
  EXPECT_EQ(checked.mismatch->page, device::kMacroAreaPage);
  EXPECT_EQ(checked.mismatch->offset, 0u);  // the keyboard's area is still empty: the marker differs
}

TEST_F(UploadTest, ReadBackNamesTheKeyTableAndTheFirstByteTheKeyboardDidNotTake) {
  state.activeProfile = 1;
  state.record.Edit([&](ProfileRecord& record) {
    EntryAt(record, 1, 0x1E) = Entry(kKindSingleKey, 0x030);  // A gives B: 02 02 05
  });
  keyboard.keyMapByteNotTaken = 3 * kPositionOfA + 2;
  const device::UploadResult result = device::Upload(state, keyboard, false);
  EXPECT_EQ(result.result, 0);
  ASSERT_TRUE(result.mismatch);
  EXPECT_EQ(result.mismatch->page, 1);
  EXPECT_EQ(result.mismatch->offset, size_t{3 * kPositionOfA + 2});
}

TEST_F(UploadTest, AReadBackThatFailsFailsTheUpload) {
  keyboard.failKeyMapRead = true;
  const device::UploadResult result = device::Upload(state, keyboard, true);
  EXPECT_EQ(result.result, 0);
  ASSERT_TRUE(result.mismatch);
  EXPECT_EQ(result.mismatch->readResult, device::kNoAnswer);
  EXPECT_EQ(result.mismatch->page, 0);
}

// A keyboard whose own default map has the G-keys gets them written; one whose
// map lacks them gets the rest, and the upload names the keys it could not place.
TEST_F(UploadTest, GKeysAreWrittenWhereTheKeyboardHasThemAndNamedWhereItHasNot) {
  state.activeProfile = 0;
  state.record.Edit([&](ProfileRecord& record) {
    EntryAt(record, 0, kFirstGKeySlot).kind = kKindMultimedia;  // G1, bank A: Volume Up
    EntryAt(record, 0, kFirstGKeySlot).value = 6;
    EntryAt(record, 0, kFirstGKeySlot + 17) = Entry(kKindSingleKey, kKeyMouseRight);  // G9, bank B
    EntryAt(record, 1, kFirstGKeySlot + 1) = Entry(kKindMacroStop, 0);                // G2 of another profile
    EntryAt(record, 0, 0x1E) = Entry(kKindDisabled, 0);
  });

  state.mirror.SetDefaultKeyMap(sim::FactoryKeyMap());
  device::UploadResult result = device::Upload(state, keyboard, false);
  EXPECT_EQ(result.result, 1);
  EXPECT_TRUE(result.keysWithoutPosition.empty());
  auto at = [&](int position) {
    const uint8_t* code = &keyboard.keyMaps[0][3 * position];
    return std::array<uint8_t, 3>{code[0], code[1], code[2]};
  };
  EXPECT_EQ(at(sim::kFirstGKeyPosition), (std::array<uint8_t, 3>{3, 0xE9, 0}));
  EXPECT_EQ(at(sim::kFirstGKeyPosition + 17), (std::array<uint8_t, 3>{1, 1, 2}));

  state.mirror.SetDefaultKeyMap(BuiltInDefaultKeyMap());
  result = device::Upload(state, keyboard, false);
  EXPECT_EQ(result.result, 1);
  EXPECT_EQ(result.keysWithoutPosition, (std::vector<KeyCode>{kKeyFirstGKey, kKeyLastGKey}));
  EXPECT_EQ(at(kPositionOfA), (std::array<uint8_t, 3>{0, 0, 0}));
  // An import writes every profile, so names each key once.
  result = device::Upload(state, keyboard, true);
  EXPECT_EQ(result.keysWithoutPosition, (std::vector<KeyCode>{kKeyFirstGKey, kKeyFirstGKey + 1, kKeyLastGKey}));
}

// The keyboard holds the bytes sent, yet a key code it has no usage for was
// written as a key that sends nothing: the read-back's meaning names the key.
TEST_F(UploadTest, ReadBackNamesAKeyWhoseCodeTheKeyboardCannotSend) {
  state.activeProfile = 0;
  state.record.Edit([&](ProfileRecord& record) {
    EntryAt(record, 0, 0x1E) = Entry(kKindSingleKey, 0x16E);  // A gives "pan left": no usage
  });
  const device::UploadResult result = device::Upload(state, keyboard, false);
  EXPECT_EQ(result.result, 0);
  ASSERT_TRUE(result.mismatch);
  EXPECT_EQ(result.mismatch->page, 0);
  EXPECT_EQ(result.mismatch->key, KeyCode{0x01E});
}

TEST(FirstKeyMeaningOtherwise, ComparesWhatEachPositionDoesWithWhatWasAsked) {
  const KeyMap& defaults = BuiltInDefaultKeyMap();
  struct Case {
    KeyEntry asked;
    std::array<uint8_t, 3> held;  // what the keyboard keeps at A's position
    KeyCode differs;
  } cases[] = {
      {Entry(kKindDefault, 0), {2, 2, 0x04}, 0},
      {Entry(kKindSingleKey, 0x01E), {2, 2, 0x04}, 0},  // A to itself: its own code
      {Entry(kKindSingleKey, 0x146), {2, 2, 0x48}, 0},  // Break: the keyboard's Pause, the same key to it
      {Entry(kKindProgram, 0), {2, 2, 0x04}, 0},        // programs stay the key's own function
      {Entry(kKindText, 0), {0, 0, 0}, 0},              // texts are written as disabled
      {Entry(kKindMultimedia, 6), {3, 0xE9, 0}, 0},
      {Entry(kKindMultimedia, 6), {2, 2, 0x04}, 0x01E},  // the keyboard kept its own
      {Entry(kKindMultimedia, 99), {3, 0, 0}, 0x01E},    // no such function: sends nothing
      {Entry(kKindSingleKey, 0x16E), {2, 2, 0}, 0x01E},
  };
  for (const Case& c : cases) {
    std::vector<KeyEntry> block(kEntriesPerBlock);
    block[0x1E] = c.asked;
    KeyMap held = defaults;
    std::copy(c.held.begin(), c.held.end(), &held[3 * kPositionOfA]);
    EXPECT_EQ(device::FirstKeyMeaningOtherwise(block.data(), held.data(), defaults, {}), c.differs)
        << "kind " << c.asked.kind << " value " << c.asked.value;
  }
}

TEST_F(UploadTest, TooLargeForTheKeyboardWritesNothing) {
  state.mirror.macroCapacity = 0;  // settings never read
  const device::UploadResult result = device::Upload(state, keyboard, true);
  EXPECT_EQ(result.result, 0);
  EXPECT_EQ(result.macroFit, MacroFit::kRefuse);
  EXPECT_TRUE(keyboard.log.empty());
}

TEST_F(UploadTest, NamesAreDroppedWhenOnlyTheBareAreaFits) {
  MacroRecord macro = MacroWithId(1);
  std::u16string name(100, u'n');
  std::copy(name.begin(), name.end(), macro.name);
  macro.actionCount = 40;  // 16 + 2 + 4 + 160 = 182 bare, 382 with the name
  state.record.Edit([&](ProfileRecord& record) { record.macros = {macro}; });
  state.mirror.macroCapacity = 256;
  const device::UploadResult result = device::Upload(state, keyboard, true);
  EXPECT_EQ(result.result, 1);
  EXPECT_EQ(result.macroFit, MacroFit::kWithoutNames);
  EXPECT_EQ(keyboard.log[1], "WriteMacroArea 182");
  EXPECT_EQ(keyboard.macroArea[6], 0);  // names flag
}

TEST_F(UploadTest, UploadCopyCarriesARefreshedHeader) {
  state.record.Edit([](ProfileRecord& record) {
    record.macros = {MacroWithId(1), MacroWithId(2)};
    record.strings[5].emplace(u"x");
  });
  device::Upload(state, keyboard, true);
  ASSERT_TRUE(state.uploadCopy.header);
  EXPECT_EQ(state.uploadCopy.header->file.macroCount, 2);
  EXPECT_EQ(state.uploadCopy.header->file.stringBytes, 4u);
  EXPECT_EQ(state.uploadCopy.macros.size(), 2u);
}

}  // namespace
}  // namespace tavrel

namespace tavrel::device::testing {
namespace {

// Over the command protocol, against a keyboard that answers writes as done but
// keeps its bytes: only the read-back can tell.
TEST_F(AttachedLinkTest, ReadBackFindsTheChunkTheKeyboardIgnored) {
  state_.record.Edit(BuildDefaultRecord);
  state_.activeProfile = 0;
  ASSERT_EQ(Upload(state_, Commands(), false).result, 1);  // the empty macro area, the factory table

  state_.record.Edit([&](ProfileRecord& record) {
    EntryAt(record, 0, 0x1E) = KeyEntry{kKindSingleKey, 0, 0x030, 0, 0};  // A gives B
  });
  Keyboard().IgnoreWrites(3);  // the macro area and the first two key-table chunks
  const UploadResult result = Upload(state_, Commands(), false);
  EXPECT_EQ(result.lastWrite, kDone);
  EXPECT_EQ(result.result, 0);
  ASSERT_TRUE(result.mismatch);
  EXPECT_EQ(result.mismatch->readResult, kDone);
  EXPECT_EQ(result.mismatch->page, 0);
  EXPECT_EQ(result.mismatch->offset, 3u * 19 + 2);  // A's usage, in the second chunk

  EXPECT_EQ(Upload(state_, Commands(), false).result, 1);
}

}  // namespace
}  // namespace tavrel::device::testing
