/*
 * Checks the in-memory profile record and the keyboard mirror. The record tests cover the default
 * record, whose entries are blank except for eighteen codes, the two 32-byte default headers,
 * header filling with its length and checksum, entry addressing, macro lookup by id, counting of
 * text bytes, and release. Entries are addressed by a block and a slot, 512 slots per block, with
 * 16 bytes per entry after a 64-byte start.
 */
#include "model/profile_record.h"

#include <gtest/gtest.h>

#include <cstring>

#include "model/key_codes.h"
#include "model/keyboard_mirror.h"

namespace tavrel {
namespace {

const uint8_t* Bytes(const HeaderArea& area) { return reinterpret_cast<const uint8_t*>(&area); }

TEST(ProfileRecord, DefaultRecordHoldsOnlyTheGKeyIdentifiers) {
  ProfileRecord record;
  BuildDefaultRecord(record);
  int nonZeroCodes = 0;
  for (int i = 0; i < kEntryCount; ++i) {
    const KeyEntry& e = record.header->entries[i];
    EXPECT_EQ(e.kind, 0);
    EXPECT_EQ(e.value, 0u);
    EXPECT_EQ(e.reserved8 | e.reserved12, 0u);
    if (e.code) ++nonZeroCodes;
  }
  // Eighteen entries carry a code; the checks below pin the ends of two runs: slot 256 → 0x0301,
  // 264 → 0x0309, 265 → 0x1301 and 273 → 0x1309.
  EXPECT_EQ(nonZeroCodes, 18);
  EXPECT_EQ(EntryAt(record, 0, 256).code, 0x0301);
  EXPECT_EQ(EntryAt(record, 0, 264).code, 0x0309);
  EXPECT_EQ(EntryAt(record, 0, 265).code, 0x1301);
  EXPECT_EQ(EntryAt(record, 0, 273).code, 0x1309);
  EXPECT_EQ(record.MacroCount(), 0);
  // strings holds one optional text per entry even when none is set, so StringBytes is 0 and not
  // the number of slots.
  EXPECT_EQ(record.strings.size(), size_t(kEntryCount));
  EXPECT_EQ(record.StringBytes(), 0u);
}

TEST(ProfileRecord, DefaultHeadersAreTheFileHeaders) {
  HeaderArea area;
  BuildDefaultHeaderArea(area);
  // Byte 31 of the file header is the sum of bytes 0–30 modulo 256 (0x176 → 0x76), and bytes 8–11
  // hold the little-endian total 0x8040 = 32832.
  const uint8_t fileHeader[32] = {0x46, 0x44, 32, 0, 3, 0, 1, 0, 0x40, 0x80, 0, 0, 0x00, 0x08, 0, 0,
                                  0,    0,    0,  0, 0, 0, 0, 0, 0,    0,    0, 0, 0,    0,    0, 0x76};
  const uint8_t keyHeader[32] = {0x4B, 0x48, 32,   0,    0x20, 0x80, 0,    0, 4, 0, 0x00, 0x02, 0, 0, 0, 0,
                                 0x45, 0x0C, 0x05, 0x75, 0x4F, 0x1C, 0x0E, 0, 0, 0, 0,    0,    0, 0, 0, 0};
  EXPECT_EQ(std::memcmp(Bytes(area), fileHeader, 32), 0);
  EXPECT_EQ(std::memcmp(Bytes(area) + 32, keyHeader, 32), 0);
}

TEST(ProfileRecord, HeaderFillCountsMacrosAndTextsAndSumsTheChecksum) {
  HeaderArea area;
  BuildDefaultHeaderArea(area);
  FillFileHeader(area, 2, 10, 0);
  // The total is 32832 plus 16512 per macro plus the text bytes: 32832 + 2 × 16512 + 10 = 65866.
  // Bytes 14 and 16 receive the macro count and the text byte count.
  EXPECT_EQ(area.file.totalLength, 32832u + 2 * 16512u + 10u);
  uint8_t sum = 0;
  for (int i = 0; i < 31; ++i) sum = uint8_t(sum + Bytes(area)[i]);
  EXPECT_EQ(Bytes(area)[31], sum);
  EXPECT_EQ(Bytes(area)[14], 2);
  EXPECT_EQ(Bytes(area)[16], 10);
}

TEST(ProfileRecord, EntryAddressing) {
  ProfileRecord record;
  BuildDefaultRecord(record);
  KeyEntry& aKey = EntryAt(record, 2, 0x1E);
  const auto offset = reinterpret_cast<const uint8_t*>(&aKey) - Bytes(*record.header);
  // Block 2, slot 0x1E is entry 2 × 512 + 30 = 1054, which sits at byte 64 + 16 × 1054 = 16928
  // from the header area's start.
  EXPECT_EQ(offset, 64 + 16 * (512 * 2 + 0x1E));
  EXPECT_EQ(EntryIndex(2, SlotOfCode(0x01E)), 1054);
}

TEST(ProfileRecord, MacroById) {
  ProfileRecord record;
  BuildDefaultRecord(record);
  record.macros.resize(3);
  record.macros[0].id = 3;
  record.macros[1].id = 7;
  record.macros[2].id = 1;
  EXPECT_EQ(MacroPositionById(record.macros, 7), 1);
  EXPECT_EQ(MacroPositionById(record.macros, 1), 2);
  EXPECT_EQ(MacroPositionById(record.macros, 9), 0);        // unknown ids play the first macro
  EXPECT_EQ(MacroPositionById(record.macros, 0x10007), 0);  // the whole value must match
}

TEST(ProfileRecord, StringBytesCountTerminators) {
  ProfileRecord record;
  BuildDefaultRecord(record);
  record.strings[5] = u"notepad.exe";
  record.strings[600] = u"";
  // Each text costs two bytes per UTF-16 unit plus a two-byte terminator: 11 + 1 units give 24
  // bytes, and the empty text still gives 2.
  EXPECT_EQ(record.StringBytes(), 24u + 2u);
}

TEST(ProfileRecord, FreeReleasesEverything) {
  ProfileRecord record;
  BuildDefaultRecord(record);
  record.macros.resize(2);
  record.strings[1] = u"x";
  FreeRecord(record);
  EXPECT_EQ(record.header, nullptr);
  EXPECT_EQ(record.MacroCount(), 0);
  EXPECT_EQ(record.StringBytes(), 0u);
  BuildDefaultRecord(record);  // a freed record can be built again
  EXPECT_EQ(EntryAt(record, 0, 256).code, 0x0301);
}

TEST(KeyboardMirror, StartsFromTheBuiltInDefaultKeyMap) {
  KeyboardMirror mirror;
  const KeyMap map = mirror.DefaultKeyMap();
  const uint8_t escape[3] = {0x02, 0x02, 0x29};  // position 8
  // The map stores three bytes per position; positions 0–107 are set and every byte after them is
  // zero.
  EXPECT_EQ(std::memcmp(&map[3 * 8], escape, 3), 0);
  const uint8_t stopMacro[3] = {0x05, 0x02, 0x02};  // position 53
  EXPECT_EQ(std::memcmp(&map[3 * 53], stopMacro, 3), 0);
  const uint8_t last[3] = {0x02, 0x02, 0x31};  // position 107
  EXPECT_EQ(std::memcmp(&map[3 * 107], last, 3), 0);
  for (size_t i = 3 * 108; i < map.size(); ++i) EXPECT_EQ(map[i], 0) << i;
  EXPECT_EQ(mirror.macroCapacity.load(), 0u);
  EXPECT_EQ(mirror.attachState.load(), 0);
  EXPECT_FALSE(mirror.BankB());
}

TEST(KeyboardMirror, UserSetsOfAProfileOutsideTheKeyboardAreEmpty) {
  KeyboardMirror mirror;
  std::array<uint8_t, kUserSetsPageBytes> sets{};
  sets[0] = 0x5A;
  // Only index 2 keeps its page; indexes 3 and −1 read back zeros even after a set.
  mirror.SetUserSets(2, sets);
  mirror.SetUserSets(3, sets);
  EXPECT_EQ(mirror.UserSets(2)[0], 0x5A);
  EXPECT_EQ(mirror.UserSets(3)[0], 0);
  EXPECT_EQ(mirror.UserSets(-1)[0], 0);
}

}  // namespace
}  // namespace tavrel
