/*
 * Exercises the file layer's replacing write, its cleanup of temporaries left by earlier writers,
 * path resolution and the chunked reader, all inside throwaway folders from TempFolder.
 * WriteFileReplacing is judged by what it leaves in the folder afterwards: only the target, with
 * the old content kept on any failure and links and permissions preserved.
 * RemoveLeftoverTemporaries is checked against files named like the target's temporaries, other
 * targets' and a live writer's, and also while a writer saves in a loop on another thread. Tests
 * that need symbolic links skip where the system cannot create them.
 */
#include "model/file_io.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <filesystem>
#include <thread>

#ifndef _WIN32
#include <unistd.h>
#endif

#include "profile/temp_folder.h"

namespace tavrel {
namespace {

namespace fs = std::filesystem;
using testing::ReadBytes;
using testing::TempFolder;
using testing::WriteBytes;

// Old and new contents differ in length, so any leftover byte of the old file would show.
const std::vector<uint8_t> kOld = {1, 2, 3};
const std::vector<uint8_t> kNew = {7, 8};

// Passes the bytes as a single span in a list, the form WriteFileReplacing takes.
bool Write(const std::string& path, const std::vector<uint8_t>& bytes) {
  return WriteFileReplacing(path, {{bytes.data(), bytes.size()}});
}

// Sorted, so comparisons do not depend on the order in which the directory is listed.
std::vector<std::string> Names(const std::string& folder) {
  std::vector<std::string> names;
  for (const auto& entry : fs::directory_iterator(fs::u8path(folder)))
    names.push_back(entry.path().filename().u8string());
  std::sort(names.begin(), names.end());
  return names;
}

TEST(WriteFileReplacing, ReplacesTheFileAndLeavesNothingBeside) {
  TempFolder folder;
  // The old file is far larger than the new content, so the replacement must also drop the old
  // length.
  WriteBytes(folder.File("a.tvp"), std::vector<uint8_t>(40000, 0xEE));
  ASSERT_TRUE(Write(folder.File("a.tvp"), kNew));
  EXPECT_EQ(ReadBytes(folder.File("a.tvp")), kNew);
  EXPECT_EQ(Names(folder.Path()), std::vector<std::string>{"a.tvp"});
}

// Someone else's "<target>.tmp" is no temporary of ours.
TEST(WriteFileReplacing, LeavesAnUnrelatedFileNamedLikeATemporary) {
  TempFolder folder;
  WriteBytes(folder.File("a.tvp.tmp"), kOld);
  ASSERT_TRUE(Write(folder.File("a.tvp"), kNew));
  EXPECT_EQ(ReadBytes(folder.File("a.tvp.tmp")), kOld);
  EXPECT_EQ(ReadBytes(folder.File("a.tvp")), kNew);
}

TEST(WriteFileReplacing, AFailedWriteKeepsWhatWasThere) {
  TempFolder folder;
  // A folder named like a profile, with something inside, is the second target that cannot be
  // written; afterwards it must still hold its subfolder.
  fs::create_directories(fs::u8path(folder.File("folder.tvp/inside")));
  struct Case {
    std::string path;
    const char* why;
  } cases[] = {
      {folder.File("missing/x.tvp"), "no such folder"},
      {folder.File("folder.tvp"), "a folder cannot be replaced by a file"},
  };
  for (const Case& c : cases) {
    EXPECT_FALSE(Write(c.path, kNew)) << c.why;
  }
  EXPECT_TRUE(fs::is_directory(fs::u8path(folder.File("folder.tvp/inside"))));
  // Nothing else may sit beside it: the failed writes leave no temporary.
  EXPECT_EQ(Names(folder.Path()), std::vector<std::string>{"folder.tvp"});
}

TEST(WriteFileReplacing, WritesThroughASymbolicLink) {
  TempFolder folder;
  fs::create_directories(fs::u8path(folder.File("real")));
  WriteBytes(folder.File("real/a.tvp"), kOld);
  std::error_code error;
  // The link is relative, resolved from the link's own folder.
  fs::create_symlink(fs::u8path("real/a.tvp"), fs::u8path(folder.File("link.tvp")), error);
  if (error) GTEST_SKIP() << "no symbolic links here: " << error.message();

  ASSERT_TRUE(Write(folder.File("link.tvp"), kNew));
  // The link survives as a link, the file it names gets the bytes, and no temporary is left beside
  // the real file.
  EXPECT_TRUE(fs::is_symlink(fs::u8path(folder.File("link.tvp"))));
  EXPECT_EQ(ReadBytes(folder.File("real/a.tvp")), kNew);
  EXPECT_EQ(Names(folder.File("real")), std::vector<std::string>{"a.tvp"});
}

// Only temporaries of this target old enough that no writer can still be at
// work on them: a save takes milliseconds.
TEST(RemoveLeftoverTemporaries, RemovesOnlyTheTargetsOwnOldTemporaries) {
  TempFolder folder;
  // Only names made of the target, a dot, hexadecimal digits and .new go, here 0123abcdef456789
  // and 1234. The .tmp file, the bare .new, x1 (not hexadecimal) and the other target's leftover
  // stay.
  for (const char* name : {"state.bin", "state.bin.0123abcdef456789.new", "state.bin.1234.new", "state.bin.tmp",
                           "state.bin.new", "state.bin.x1.new", "other.bin.1234.new"}) {
    testing::WriteLeftover(folder.File(name), kOld);
  }
  // Written just now rather than as a leftover, it counts as a live writer's file and must stay
  // although its name matches.
  WriteBytes(folder.File("state.bin.fedc.new"), kOld);  // a writer at work
  RemoveLeftoverTemporaries(folder.File("state.bin"));
  EXPECT_EQ(Names(folder.Path()), (std::vector<std::string>{"other.bin.1234.new", "state.bin", "state.bin.fedc.new",
                                                            "state.bin.new", "state.bin.tmp", "state.bin.x1.new"}));
  // A done write of the target clears what dead writers left, and only that.
  testing::WriteLeftover(folder.File("state.bin.0a0b.new"), kOld);
  ASSERT_TRUE(Write(folder.File("state.bin"), kNew));
  EXPECT_FALSE(fs::exists(fs::u8path(folder.File("state.bin.0a0b.new"))));
  EXPECT_TRUE(fs::exists(fs::u8path(folder.File("state.bin.fedc.new"))));
}

// A reader cleaning up while a writer saves in a loop takes none of its saves.
TEST(RemoveLeftoverTemporaries, NeverTakesALiveWritersTemporary) {
  TempFolder folder;
  const std::string path = folder.File("state.bin");
  std::atomic<bool> writing{true};
  // Runs the cleanup without pause for the whole writing loop, so any removal of a temporary a
  // writer is still using would show as a failed save.
  std::thread reader([&] {
    while (writing) RemoveLeftoverTemporaries(path);
  });
  int lost = 0;
  for (int round = 0; round < 200; ++round) {
    // Each round writes a different byte value, so the final read shows that the last save, round
    // 199, won.
    const std::vector<uint8_t> bytes(4096, static_cast<uint8_t>(round));
    if (!Write(path, bytes)) ++lost;
  }
  writing = false;
  reader.join();
  EXPECT_EQ(lost, 0);
  EXPECT_EQ(ReadBytes(path), std::vector<uint8_t>(4096, 199));
}

TEST(ResolvedPath, TwoNamesOfOneFileAreOnePath) {
  TempFolder folder;
  WriteBytes(folder.File("a.bin"), kOld);
  std::error_code error;
  // An absolute link, unlike the relative one above; both names and a ./ form must resolve to one
  // path.
  fs::create_symlink(fs::u8path(folder.File("a.bin")), fs::u8path(folder.File("b.bin")), error);
  if (error) GTEST_SKIP() << "no symbolic links here: " << error.message();
  EXPECT_EQ(ResolvedPath(folder.File("b.bin")), ResolvedPath(folder.File("a.bin")));
  EXPECT_EQ(ResolvedPath(folder.File("./a.bin")), ResolvedPath(folder.File("a.bin")));
}

// Links that loop name no file: refused, and the links stay links.
TEST(WriteFileReplacing, RefusesLinksThatLoop) {
  TempFolder folder;
  std::error_code error;
  fs::create_symlink("b.tvp", fs::u8path(folder.File("a.tvp")), error);
  fs::create_symlink("a.tvp", fs::u8path(folder.File("b.tvp")), error);
  if (error) GTEST_SKIP() << "no symbolic links here: " << error.message();
  EXPECT_FALSE(Write(folder.File("a.tvp"), kNew));
  EXPECT_TRUE(fs::is_symlink(fs::u8path(folder.File("a.tvp"))));
  // ResolvedPath gives an empty string when the links loop.
  EXPECT_EQ(ResolvedPath(folder.File("a.tvp")), "");
  EXPECT_EQ(Names(folder.Path()), (std::vector<std::string>{"a.tvp", "b.tvp"}));
}

// A read-only file stays as it is, as a plain write would leave it (the
// read-only attribute on Windows, the file's permissions elsewhere).
TEST(WriteFileReplacing, RefusesAReadOnlyFile) {
#ifndef _WIN32
  // Permission bits do not stop root, so the check would mean nothing there.
  if (geteuid() == 0) GTEST_SKIP() << "root may write read-only files";
#endif
  TempFolder folder;
  const fs::path path = fs::u8path(folder.File("a.tvp"));
  WriteBytes(path.u8string(), kOld);
  // Removes every write bit, leaving the file read-only for owner, group and others.
  fs::permissions(path, fs::perms::owner_write | fs::perms::group_write | fs::perms::others_write,
                  fs::perm_options::remove);
  const bool written = Write(path.u8string(), kNew);
  fs::permissions(path, fs::perms::owner_write, fs::perm_options::add);  // so the folder can go
  EXPECT_FALSE(written);
  EXPECT_EQ(ReadBytes(path.u8string()), kOld);
  EXPECT_EQ(Names(folder.Path()), std::vector<std::string>{"a.tvp"});
}

#ifndef _WIN32
TEST(WriteFileReplacing, KeepsThePermissionsOfTheFileItReplaces) {
  TempFolder folder;
  const fs::path path = fs::u8path(folder.File("a.tvp"));
  WriteBytes(path.u8string(), kOld);
  // Two different modes, each set on the old file before a replace, must come back exactly.
  for (const fs::perms perms : {fs::perms::owner_read | fs::perms::owner_write,
                                fs::perms::owner_all | fs::perms::group_read | fs::perms::others_read}) {
    fs::permissions(path, perms);
    ASSERT_TRUE(Write(path.u8string(), kNew));
    EXPECT_EQ(fs::status(path).permissions(), perms);
  }
  // A file written anew is its owner's alone, from its temporary on.
  ASSERT_TRUE(Write(folder.File("new.tvp"), kNew));
  EXPECT_EQ(fs::status(fs::u8path(folder.File("new.tvp"))).permissions(),
            fs::perms::owner_read | fs::perms::owner_write);
}
#endif

// The reader hands over exactly what was asked, in order, and says so when the
// file ends first; an accented name opens like any other.
TEST(FileReader, ReadsInOrderAndRefusesToReadPastTheEnd) {
  TempFolder folder;
  std::vector<uint8_t> bytes(70000);
  // Byte i is i * 7 cut to 8 bits, so a chunk handed over out of place shows as a mismatch.
  for (size_t i = 0; i < bytes.size(); ++i) bytes[i] = uint8_t(i * 7);
  WriteBytes(folder.File("perfil \xC3\xA1.tvp"), bytes);
  FileReader in;
  ASSERT_TRUE(in.Open(folder.File("perfil \xC3\xA1.tvp")));
  uint64_t size = 0;
  ASSERT_TRUE(in.Size(size));
  EXPECT_EQ(size, bytes.size());
  // Three bytes, then the rest: across two reads the file must come back in order.
  std::vector<uint8_t> first(3), rest(bytes.size() - 3);
  ASSERT_TRUE(in.Read(first.data(), first.size()));
  ASSERT_TRUE(in.Read(rest.data(), rest.size()));
  first.insert(first.end(), rest.begin(), rest.end());
  EXPECT_EQ(first, bytes);
  uint8_t more = 0;
  // At the end of the file, even one more byte fails.
  EXPECT_FALSE(in.Read(&more, 1));

  FileReader shorter;
  ASSERT_TRUE(shorter.Open(folder.File("perfil \xC3\xA1.tvp")));
  // A fresh reader asked for one byte more than the file holds fails rather than returning a short
  // read.
  std::vector<uint8_t> tooMany(bytes.size() + 1);
  EXPECT_FALSE(shorter.Read(tooMany.data(), tooMany.size()));
  EXPECT_FALSE(FileReader().Open(folder.File("missing.tvp")));
}

}  // namespace
}  // namespace tavrel
