/*
 * Exercises profile files on disk: where they live, writing a record, validating a file's 32-byte
 * header, and loading a file back into a record. A file holds at least 32832 bytes, plus 16512 per
 * macro record, plus T bytes of packed UTF-16 texts. The header's total must equal 32832 + 16512 ×
 * N + T. The validator passes files whose other parts are damaged, so the load tests feed such
 * files and expect the loader to read only bytes that are present and to leave the record as it
 * was when it refuses.
 */
#include "profile/profile_file.h"

#include <gtest/gtest.h>

#include <cstring>

#include "model/little_endian.h"
#include "profile/profile_paths.h"
#include "temp_folder.h"

namespace tavrel {
namespace {

using testing::ReadBytes;
using testing::TempFolder;
using testing::WriteBytes;

// Rewrites byte 31 as the sum of bytes 0–30, so a test that changes a header field still passes
// the checksum and reaches the check it aims at.
void FixChecksum(std::vector<uint8_t>& file) {
  uint8_t sum = 0;
  for (int i = 0; i < 31; ++i) sum = uint8_t(sum + file[i]);
  file[31] = sum;
}

ProfileRecord DefaultRecord() {
  ProfileRecord record;
  BuildDefaultRecord(record);
  return record;
}

// Zeroes the whole record before filling it, so unused name characters, actions and padding are
// defined and the byte-for-byte comparison after a round trip can match; the name's terminator
// comes only from those zeros.
MacroRecord NamedMacro(const std::u16string& name, uint16_t id) {
  MacroRecord macro;
  std::memset(&macro, 0, sizeof macro);
  std::copy(name.begin(), name.end(), macro.name);
  macro.id = id;
  macro.cycles = 2;
  macro.actionCount = 1;
  macro.actions[0] = {120, 0x01E, 0};
  return macro;
}

TEST(ProfilePaths, OneCacheFileForEveryProfile) {
  const std::string path = CachePath("base", 0);
  EXPECT_EQ(path, CachePath("base", 1));
  EXPECT_EQ(path, CachePath("base", 2));
  EXPECT_NE(path.find("RW2270_LK118"), std::string::npos);
  EXPECT_EQ(path.substr(path.size() - 9), "$Profile0");
}

TEST(ProfilePaths, EnsureCreatesTheFolderOnce) {
  TempFolder folder;
  EXPECT_TRUE(EnsureProfileFolder(folder.Path()));
  // A second call on an existing folder still reports success.
  EXPECT_TRUE(EnsureProfileFolder(folder.Path()));
  EXPECT_TRUE(std::filesystem::is_directory(std::filesystem::u8path(ProfileFolder(folder.Path()))));
}

TEST(ProfileFile, DefaultRecordMakesAMinimalValidFile) {
  TempFolder folder;
  ProfileRecord record = DefaultRecord();
  ASSERT_TRUE(WriteProfileFile(record, folder.File("a.tvp")));
  const std::vector<uint8_t> written = ReadBytes(folder.File("a.tvp"));
  EXPECT_EQ(written.size(), 32832u);
  // A default record with no macros or texts writes exactly the 32832-byte minimum, and the
  // default-file writer produces the same bytes.
  EXPECT_EQ(CheckProfileFile(folder.File("a.tvp")).result, 1);

  ASSERT_TRUE(WriteDefaultProfileFile(folder.File("b.tvp")));
  EXPECT_EQ(ReadBytes(folder.File("b.tvp")), written);
}

TEST(ProfileFile, TextsArePackedInEntryOrder) {
  TempFolder folder;
  ProfileRecord record = DefaultRecord();
  EntryAt(record, 0, 0x10).kind = kKindProgram;
  EntryAt(record, 1, 0x20).kind = kKindText;
  record.strings[EntryIndex(0, 0x10)] = u"ab";
  record.strings[EntryIndex(1, 0x20)] = u"c";
  ASSERT_TRUE(WriteProfileFile(record, folder.File("t.tvp")));
  const std::vector<uint8_t> file = ReadBytes(folder.File("t.tvp"));
  ASSERT_EQ(file.size(), 32832u + 10);
  EXPECT_EQ(EntryAt(record, 0, 0x10).value, 0u);
  // Texts are laid out in entry order, block 0 before block 1. "ab" takes six bytes with its
  // terminator at offset 0, so "c" starts at 6. Writing stores each offset back into the record
  // entry's value.
  EXPECT_EQ(EntryAt(record, 1, 0x20).value, 6u);
  const std::vector<uint8_t> block(file.end() - 10, file.end());
  EXPECT_EQ(block, (std::vector<uint8_t>{'a', 0, 'b', 0, 0, 0, 'c', 0, 0, 0}));
}

TEST(ProfileFile, TextOfAClearedEntryCountsButIsNotPacked) {
  TempFolder folder;
  ProfileRecord record = DefaultRecord();
  record.strings[EntryIndex(0, 0x10)] = u"old";  // its entry was reset to kind 0
  EntryAt(record, 0, 0x11).kind = kKindText;
  record.strings[EntryIndex(0, 0x11)] = u"new";
  ASSERT_TRUE(WriteProfileFile(record, folder.File("t.tvp")));
  const std::vector<uint8_t> file = ReadBytes(folder.File("t.tvp"));
  // The stale "old" of an entry reset to kind 0 still counts in the text total (8 bytes) but is
  // written as eight zero bytes after "new", whose offset is 0; the file still validates.
  ASSERT_EQ(file.size(), 32832u + 16);
  EXPECT_EQ(EntryAt(record, 0, 0x11).value, 0u);
  EXPECT_EQ(file[32832], 'n');
  EXPECT_EQ(std::vector<uint8_t>(file.end() - 8, file.end()), std::vector<uint8_t>(8, 0));
  EXPECT_EQ(CheckProfileFile(folder.File("t.tvp")).result, 1);
}

TEST(ProfileFile, RecordFileRecordRoundTrip) {
  TempFolder folder;
  ProfileRecord record = DefaultRecord();
  record.macros = {NamedMacro(u"one", 4), NamedMacro(u"two", 9)};
  EntryAt(record, 2, 0x1E) = {kKindMacro, 3, 9, 0, 0};
  EntryAt(record, 0, 0x30).kind = kKindProgram;
  record.strings[EntryIndex(0, 0x30)] = u"C:\\Tools\\run.exe";
  EntryAt(record, 3, 7).kind = kKindMultimedia;  // block 3 is carried as it is
  ASSERT_TRUE(WriteProfileFile(record, folder.File("r.tvp")));

  ProfileRecord loaded;
  ASSERT_EQ(LoadProfileFile(folder.File("r.tvp"), loaded).result, 1);
  // The header area, both macro records and all texts must come back byte for byte.
  EXPECT_EQ(std::memcmp(loaded.header.get(), record.header.get(), kHeaderAreaSize), 0);
  ASSERT_EQ(loaded.macros.size(), 2u);
  EXPECT_EQ(std::memcmp(loaded.macros.data(), record.macros.data(), 2 * kMacroRecordSize), 0);
  EXPECT_EQ(loaded.strings, record.strings);
  EXPECT_EQ(loaded.StringBytes(), record.StringBytes());
}

// An entry of kind 3 or 6 whose text was lost (dropped when a damaged file was
// loaded) must not pick up another entry's text when the file is read back.
TEST(ProfileFile, TextKindWithoutTextGetsNoTextBack) {
  TempFolder folder;
  ProfileRecord record = DefaultRecord();
  EntryAt(record, 0, 0x10) = {kKindText, 0, 2, 0, 0};  // offset left over from its old file
  EntryAt(record, 0, 0x11).kind = kKindProgram;
  record.strings[EntryIndex(0, 0x11)] = u"abc";
  ASSERT_TRUE(WriteProfileFile(record, folder.File("t.tvp")));

  ProfileRecord loaded;
  ASSERT_EQ(LoadProfileFile(folder.File("t.tvp"), loaded).result, 1);
  // Offset 2 would fall inside "abc", which is packed at offset 0. An entry written without a text
  // still gets none back and keeps its kind, and the total counts only the 8 bytes of "abc".
  EXPECT_EQ(loaded.strings[EntryIndex(0, 0x10)], std::nullopt);
  EXPECT_EQ(EntryAt(loaded, 0, 0x10).kind, kKindText);
  EXPECT_EQ(loaded.strings[EntryIndex(0, 0x11)], u"abc");
  EXPECT_EQ(loaded.StringBytes(), 8u);
}

// The validator does not look at macro records; the loaded record still holds
// at most 2,000 actions per macro.
TEST(ProfileFile, LoadedActionCountStaysWithinTheRecord) {
  TempFolder folder;
  ProfileRecord record = DefaultRecord();
  record.macros = {NamedMacro(u"one", 1), NamedMacro(u"two", 2)};
  record.macros[0].actionCount = 0xFFFF;
  ASSERT_TRUE(WriteProfileFile(record, folder.File("a.tvp")));
  ASSERT_EQ(CheckProfileFile(folder.File("a.tvp")).result, 1);

  ProfileRecord loaded;
  ASSERT_EQ(LoadProfileFile(folder.File("a.tvp"), loaded).result, 1);
  ASSERT_EQ(loaded.macros.size(), 2u);
  // The 0xFFFF count is cut to kMaxActions on load, and the second macro still reads its own
  // count, so the records keep their fixed places.
  EXPECT_EQ(loaded.macros[0].actionCount, kMaxActions);
  EXPECT_EQ(loaded.macros[1].actionCount, 1);
}

// The safe replacement itself is tested with the file writer (tests/model).
TEST(ProfileFile, WriteReplacesAnExistingFileAndFailsIntoAMissingFolder) {
  TempFolder folder;
  ProfileRecord record = DefaultRecord();
  const std::string path = folder.File("replace.tvp");
  WriteBytes(path, std::vector<uint8_t>(40000, 0xEE));
  ASSERT_TRUE(WriteProfileFile(record, path));
  // The old 40000-byte file leaves no tail behind the 32832 bytes written.
  EXPECT_EQ(ReadBytes(path).size(), 32832u);
  EXPECT_FALSE(WriteProfileFile(record, folder.File("missing/x.tvp")));
}

// Each check writes the bytes to path and runs the on-disk validator. folder is declared before
// path so that it exists when path is built from it, and good holds a freshly written default
// file.
class ValidateTest : public ::testing::Test {
 protected:
  void SetUp() override {
    ProfileRecord record = DefaultRecord();
    ASSERT_TRUE(WriteProfileFile(record, path));
    good = ReadBytes(path);
  }
  int Validate(const std::vector<uint8_t>& bytes) { return Check(bytes).result; }
  Validation Check(const std::vector<uint8_t>& bytes) {
    WriteBytes(path, bytes);
    return CheckProfileFile(path);
  }
  TempFolder folder;
  std::string path = folder.File("v.tvp");
  std::vector<uint8_t> good;
};

TEST_F(ValidateTest, LengthAndPresence) {
  EXPECT_EQ(Validate(good), 1);
  const Validation shorter = Check(std::vector<uint8_t>(good.begin(), good.end() - 1));
  EXPECT_EQ(shorter.result, 0);
  EXPECT_EQ(shorter.fault.key, "PROFILE_FILE_TOO_SHORT");
  const Validation absent = CheckProfileFile(folder.File("absent.tvp"));
  EXPECT_EQ(absent.result, 0);
  EXPECT_EQ(absent.fault.key, "PROFILE_FILE_NOT_FOUND");
}

// Flipping the low bit of any of bytes 0–30 without fixing the checksum must fail, either on that
// field or on the checksum.
TEST_F(ValidateTest, EveryHeaderByteIsCovered) {
  for (int i = 0; i < 31; ++i) {
    std::vector<uint8_t> bytes = good;
    bytes[i] ^= 0x01;
    EXPECT_EQ(Validate(bytes), 0) << "byte " << i;
  }
}

TEST_F(ValidateTest, FlagTrailingBytesAndKeyTableHeader) {
  struct Case {
    const char* what;
    int expected;
    void (*change)(std::vector<uint8_t>&);
  } cases[] = {
      {"flag 1", 1,
       [](std::vector<uint8_t>& b) {
         b[30] = 1;
         FixChecksum(b);
       }},
      {"flag 2", 0,
       [](std::vector<uint8_t>& b) {
         b[30] = 2;
         FixChecksum(b);
       }},
      {"bytes after T", 1, [](std::vector<uint8_t>& b) { b.insert(b.end(), 100, 0x77); }},
      {"key-table header", 1, [](std::vector<uint8_t>& b) { std::fill(b.begin() + 32, b.begin() + 64, 0xFF); }},
      {"T beyond the file", 1,
       [](std::vector<uint8_t>& b) {
         WriteU32(&b[16], 500);
         WriteU32(&b[8], 32832 + 500);
         FixChecksum(b);
       }},
      {"T not the sum", 0,
       [](std::vector<uint8_t>& b) {
         WriteU32(&b[16], 500);
         FixChecksum(b);
       }},
  };
  // Byte 30 accepts 1 but not 2. Bytes after the texts and bytes 32–63 are not examined. A larger
  // T passes when the total grows with it, even though the file lacks those bytes, but changing T
  // alone breaks the total.
  for (const Case& c : cases) {
    std::vector<uint8_t> bytes = good;
    c.change(bytes);
    EXPECT_EQ(Validate(bytes), c.expected) << c.what;
  }
}

TEST_F(ValidateTest, TheFaultNamesTheFirstFailingCheck) {
  struct Case {
    const char* key;
    void (*change)(std::vector<uint8_t>&);
  } cases[] = {
      {"PROFILE_FILE_BAD_MARKER", [](std::vector<uint8_t>& b) { b[0] = 'x'; }},
      {"PROFILE_FILE_TOO_MANY_MACROS",
       [](std::vector<uint8_t>& b) {
         b[14] = 101;  // N = 101, with matching total and checksum
         WriteU32(&b[8], 32832 + 101 * 16512);
         FixChecksum(b);
       }},
      {"PROFILE_FILE_BAD_CHECKSUM", [](std::vector<uint8_t>& b) { b[31] ^= 0xFF; }},
  };
  // Each change breaks one check while the checks before it still pass, so the fault key shows the
  // order: marker, then a macro count of 101, then checksum.
  for (const Case& c : cases) {
    std::vector<uint8_t> bytes = good;
    c.change(bytes);
    const Validation validation = Check(bytes);
    EXPECT_EQ(validation.result, 0) << c.key;
    EXPECT_EQ(validation.fault.key, c.key);
  }
}

// Files that validate can still point outside what they hold; the loader reads
// only what is there.
class LoadTest : public ::testing::Test {
 protected:
  // Packs "ab" (program, entry 0x10) and "c" (text, entry 0x11) at offsets 0 and 6.
  std::vector<uint8_t> FileWithTexts() {
    ProfileRecord record = DefaultRecord();
    EntryAt(record, 0, 0x10).kind = kKindProgram;
    EntryAt(record, 0, 0x11).kind = kKindText;
    record.strings[EntryIndex(0, 0x10)] = u"ab";
    record.strings[EntryIndex(0, 0x11)] = u"c";
    EXPECT_TRUE(WriteProfileFile(record, path));
    return ReadBytes(path);  // string block "ab\0c\0" at 32832, 10 bytes
  }
  // An entry's value is the u32 at byte 4 of its 16-byte slot in the entry table, which starts at
  // byte 64.
  static void SetValue(std::vector<uint8_t>& file, int entry, uint32_t value) {
    WriteU32(&file[64 + 16 * entry + 4], value);
  }

  TempFolder folder;
  std::string path = folder.File("l.tvp");
};

TEST_F(LoadTest, StringOffsetsInsideAndOutsideTheBlock) {
  struct Case {
    const char* what;
    uint32_t offset;
    std::optional<std::u16string> text;
  } cases[] = {
      {"offset 0", 0, u"ab"},
      {"offset 6", 6, u"c"},
      {"odd offset rounds down", 7, u"c"},
      {"offset 2 starts inside a text", 2, u"b"},
      {"offset at the block end", 10, std::nullopt},
      {"offset far outside", 0xFFFFFFF0u, std::nullopt},
  };
  // Only entry 0x11's offset is rewritten. Odd offsets round down to a UTF-16 unit, and offsets at
  // or past the block end give no text. The entry's kind and its neighbour's text are kept either
  // way.
  for (const Case& c : cases) {
    std::vector<uint8_t> file = FileWithTexts();
    SetValue(file, 0x11, c.offset);
    ProfileRecord record;
    ASSERT_EQ(LoadProfileBytes(file.data(), file.size(), record), 1) << c.what;
    EXPECT_EQ(record.strings[0x11], c.text) << c.what;
    EXPECT_EQ(record.strings[0x10], u"ab") << c.what;
    EXPECT_EQ(record.header->entries[0x11].kind, kKindText) << c.what;
  }
}

TEST_F(LoadTest, TextWithoutTerminatorInsideTheBlockIsDropped) {
  std::vector<uint8_t> file = FileWithTexts();
  // Without its terminator, "c" runs to the block end and is dropped, so only the 6 bytes of "ab"
  // are counted.
  file[file.size() - 2] = 'z';  // the last terminator
  ProfileRecord record;
  ASSERT_EQ(LoadProfileBytes(file.data(), file.size(), record), 1);
  EXPECT_EQ(record.strings[0x11], std::nullopt);
  EXPECT_EQ(record.StringBytes(), 6u);
}

// The header's check passes, but a text the file promised is gone: the load is
// refused with the reason rather than taking the keys without their texts.
TEST_F(LoadTest, FileShorterThanItsHeaderSays) {
  std::vector<uint8_t> file = FileWithTexts();
  const std::vector<uint8_t> cut(file.begin(), file.end() - 4);  // the block loses "c"
  WriteBytes(path, cut);
  // Cutting 4 bytes leaves T at 10 while only 6 text bytes remain. The validator still passes the
  // file, so the loader must find the loss itself and refuse.
  EXPECT_EQ(CheckProfileFile(path).result, kFileValid);
  ProfileRecord record = DefaultRecord();
  const Validation loaded = LoadProfileFile(path, record);
  EXPECT_EQ(loaded.result, kFileInvalid);
  EXPECT_EQ(loaded.fault.key, "PROFILE_FILE_CUT_IN_TEXTS");
  EXPECT_EQ(loaded.fault.numbers, std::vector<long long>{1});
  EXPECT_EQ(record.header->entries[0x10].kind, kKindDefault) << "the record stays as it was";
  // A cut that takes no text away loses nothing.
  std::vector<uint8_t> noText = cut;
  // Resetting entry 0x11 to kind 0 through its u16 at byte 0 leaves no text pointing into the
  // missing bytes, so the same cut file loads.
  WriteU16(&noText[64 + 16 * 0x11], kKindDefault);
  EXPECT_EQ(LoadProfileBytes(noText.data(), noText.size(), record), 1);
  EXPECT_EQ(record.strings[0x10], u"ab");

  // A macro count of 2 with no macro records present is refused, and the record keeps no macros.
  file[14] = 2;  // two macro records announced, none present
  ProfileRecord untouched = DefaultRecord();
  EXPECT_EQ(LoadProfileBytes(file.data(), file.size(), untouched), 0);
  EXPECT_EQ(untouched.MacroCount(), 0);
  ASSERT_TRUE(untouched.header);
  // A length one byte below the 32832 minimum is refused too.
  EXPECT_EQ(LoadProfileBytes(file.data(), 32831, untouched), 0);
}

}  // namespace
}  // namespace tavrel
