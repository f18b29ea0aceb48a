#include "model/file_io.h"

#include <gtest/gtest.h>

#include <filesystem>

#include "profile/temp_folder.h"

namespace tavrel {
namespace {

namespace fs = std::filesystem;
using testing::ReadBytes;
using testing::TempFolder;
using testing::WriteBytes;

const std::vector<uint8_t> kOld = {1, 2, 3};
const std::vector<uint8_t> kNew = {7, 8};

bool Write(const std::string& path, const std::vector<uint8_t>& bytes) {
  return WriteFileReplacing(path, {{bytes.data(), bytes.size()}});
}

std::vector<std::string> Names(const std::string& folder) {
  std::vector<std::string> names;
  for (const auto& entry : fs::directory_iterator(fs::u8path(folder))) names.push_back(entry.path().filename().u8string());
  std::sort(names.begin(), names.end());
  return names;
}

TEST(WriteFileReplacing, ReplacesTheFileAndLeavesNothingBeside) {
  TempFolder folder;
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
  fs::create_directories(fs::u8path(folder.File("folder.tvp/inside")));
  struct Case { std::string path; const char* why; } cases[] = {
      {folder.File("missing/x.tvp"), "no such folder"},
      {folder.File("folder.tvp"), "a folder cannot be replaced by a file"},
  };
  for (const Case& c : cases) {
    EXPECT_FALSE(Write(c.path, kNew)) << c.why;
  }
  EXPECT_TRUE(fs::is_directory(fs::u8path(folder.File("folder.tvp/inside"))));
  EXPECT_EQ(Names(folder.Path()), std::vector<std::string>{"folder.tvp"});
}

TEST(WriteFileReplacing, WritesThroughASymbolicLink) {
  TempFolder folder;
  fs::create_directories(fs::u8path(folder.File("real")));
  WriteBytes(folder.File("real/a.tvp"), kOld);
  std::error_code error;
  fs::create_symlink(fs::u8path("real/a.tvp"), fs::u8path(folder.File("link.tvp")), error);
  if (error) GTEST_SKIP() << "no symbolic links here: " << error.message();

  ASSERT_TRUE(Write(folder.File("link.tvp"), kNew));
  EXPECT_TRUE(fs::is_symlink(fs::u8path(folder.File("link.tvp"))));
  EXPECT_EQ(ReadBytes(folder.File("real/a.tvp")), kNew);
  EXPECT_EQ(Names(folder.File("real")), std::vector<std::string>{"a.tvp"});
}

TEST(RemoveLeftoverTemporaries, RemovesOnlyTheTargetsOwnTemporaries) {
  TempFolder folder;
  for (const char* name : {"state.bin", "state.bin.0123abcdef456789.new", "state.bin.1234.new", "state.bin.tmp",
                           "state.bin.new", "state.bin.x1.new", "other.bin.1234.new"}) {
    WriteBytes(folder.File(name), kOld);
  }
  RemoveLeftoverTemporaries(folder.File("state.bin"));
  EXPECT_EQ(Names(folder.Path()), (std::vector<std::string>{"other.bin.1234.new", "state.bin", "state.bin.new",
                                                             "state.bin.tmp", "state.bin.x1.new"}));
}

#ifndef _WIN32
TEST(WriteFileReplacing, KeepsThePermissionsOfTheFileItReplaces) {
  TempFolder folder;
  const fs::path path = fs::u8path(folder.File("a.tvp"));
  WriteBytes(path.u8string(), kOld);
  for (const fs::perms perms : {fs::perms::owner_read | fs::perms::owner_write,
                                fs::perms::owner_all | fs::perms::group_read | fs::perms::others_read}) {
    fs::permissions(path, perms);
    ASSERT_TRUE(Write(path.u8string(), kNew));
    EXPECT_EQ(fs::status(path).permissions(), perms);
  }
}
#endif

}  // namespace
}  // namespace tavrel
