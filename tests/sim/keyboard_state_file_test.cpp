/*
 * Checks that SaveState and LoadState carry the simulator's memory through a file. A later save
 * replaces an earlier one, and a state from before G-keys gains them on load. Missing, truncated
 * or unreadable files fail to load and leave a factory-new keyboard, and saving into a missing
 * folder fails. Each test gets its own temporary folder named after the test, emptied at the start
 * and removed at the end. DefaultKeyboardStatePath prefers an environment variable over the module
 * folder.
 */
#include "sim/keyboard_state_file.h"

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <gtest/gtest.h>

#include "test_environment.h"

#include "model/key_codes.h"
#include "sim/keyboard_simulator.h"
#include "sim_test_reports.h"

namespace tavrel::sim {
namespace {

namespace fs = std::filesystem;

class KeyboardStateFileTest : public testing::Test {
 protected:
  void SetUp() override {
    // Naming the folder after the test keeps tests apart, and remove_all clears anything left by
    // an earlier run.
    folder = fs::temp_directory_path() /
             ("tavrel-sim-" + std::string(testing::UnitTest::GetInstance()->current_test_info()->name()));
    fs::remove_all(folder);
    fs::create_directories(folder);
    path = (folder / "keyboard-state.bin").string();
  }
  void TearDown() override { fs::remove_all(folder); }
  fs::path folder;
  std::string path;
};

TEST_F(KeyboardStateFileTest, MemorySurvivesARestart) {
  KeyboardSimulator first;
  // Settings byte 10 = 1 selects profile 1, which the loaded keyboard must report.
  first.Receive(CommandReport(4, 48, 0, [] {
    std::vector<uint8_t> settings(48, 0);
    settings[10] = 1;
    return settings;
  }()));
  // Writes the last 56 bytes of the 8192-byte macro area and 21 bytes in the third 256-byte user
  // set, so the file must hold the ends of areas too.
  first.Receive(CommandReport(10, 56, 8192 - 56, Pattern(56, 3)));
  first.Receive(CommandReport(17, 21, 2 * 256 + 21, Pattern(21, 9)));
  ASSERT_TRUE(first.SaveState(path));

  KeyboardSimulator second;
  ASSERT_TRUE(second.LoadState(path));
  EXPECT_EQ(second.ActiveProfile(), 1);
  // The same read with a large length is made on both keyboards, so the areas compare equal
  // however Read limits the length.
  for (Area area :
       {Area::kSettings, Area::kLighting, Area::kUserSets, Area::kKeyTables, Area::kDefaultKeyMap, Area::kMacros})
    EXPECT_EQ(second.Read(area, 0, 99999), first.Read(area, 0, 99999));
  // Only the state file may remain in the folder after the save.
  EXPECT_EQ(std::distance(fs::directory_iterator(folder), fs::directory_iterator()), 1)
      << "no temporary file is left behind";
}

TEST_F(KeyboardStateFileTest, SavingReplacesTheEarlierState) {
  KeyboardSimulator keyboard;
  ASSERT_TRUE(keyboard.SaveState(path));
  keyboard.Write(Area::kLighting, 0, {7});
  ASSERT_TRUE(keyboard.SaveState(path));
  KeyboardSimulator loaded;
  ASSERT_TRUE(loaded.LoadState(path));
  EXPECT_EQ(loaded.Read(Area::kLighting, 0, 1)[0], 7);
}

// A keyboard saved before it had G-keys: the built-in map as its factory map.
// Its key tables get the G-keys where they are still empty; what the user
// wrote stays.
TEST_F(KeyboardStateFileTest, AStateWithoutGKeysIsGivenThemAndKeepsEverythingElse) {
  KeyboardSimulator old(BuiltInDefaultKeyMap());
  // Each position takes 3 bytes, so position 20 of profile 1 starts at 512 + 60 and position 108
  // of profile 2 at 1024 + 324.
  old.Write(Area::kKeyTables, 512 + 3 * 20, {0x03, 0xE9, 0x00});    // profile 1, position 20
  old.Write(Area::kKeyTables, 1024 + 3 * 108, {0x05, 0x01, 0x00});  // profile 2: not empty any more
  ASSERT_TRUE(old.SaveState(path));

  KeyboardSimulator loaded(BuiltInDefaultKeyMap());
  ASSERT_TRUE(loaded.LoadState(path));
  const std::vector<uint8_t> factory(FactoryKeyMap().begin(), FactoryKeyMap().end());
  // The default key map and the untouched profile 0 both come back as the factory map with G-keys.
  EXPECT_EQ(loaded.Read(Area::kDefaultKeyMap, 0, kKeyMapBytes), factory);
  EXPECT_EQ(loaded.Read(Area::kKeyTables, 0, kKeyMapBytes), factory);
  std::vector<uint8_t> profile1 = factory;
  // Only the three bytes the user wrote at position 20 differ from the factory map.
  profile1[60] = 0x03, profile1[61] = 0xE9, profile1[62] = 0x00;
  EXPECT_EQ(loaded.Read(Area::kKeyTables, 512, kKeyMapBytes), profile1);
  EXPECT_EQ(loaded.Read(Area::kKeyTables, 1024 + 3 * 108, 6), (std::vector<uint8_t>{5, 1, 0, 0, 0, 0}));
}

// Positions before kFirstGKeyPosition match the built-in map byte for byte; from there each
// position holds the next code counted up from kKeyFirstGKey.
TEST(FactoryKeyMap, HoldsTheEighteenGKeysAtTheEndOfTheBuiltInMap) {
  for (int position = 0; position < kKeyPositions; ++position) {
    const uint8_t* code = &FactoryKeyMap()[3 * position];
    if (position < kFirstGKeyPosition) {
      EXPECT_TRUE(std::equal(code, code + 3, &BuiltInDefaultKeyMap()[3 * position])) << position;
    } else {
      EXPECT_EQ(CodeOfMatrix(code), kKeyFirstGKey + position - kFirstGKeyPosition) << position;
    }
  }
}

// The saved keyboard differs in lighting byte 0 and macro capacity, so a partial load would show.
TEST_F(KeyboardStateFileTest, MissingOrDamagedFilesLeaveAFactoryNewKeyboard) {
  KeyboardSimulator saved;
  saved.Write(Area::kLighting, 0, {9});
  saved.SetMacroCapacityUnits(3);
  ASSERT_TRUE(saved.SaveState(path));
  const auto size = fs::file_size(path);

  KeyboardSimulator keyboard;
  EXPECT_FALSE(keyboard.LoadState((folder / "absent.bin").string()));
  // Cutting off one byte is enough for the load to fail.
  fs::resize_file(path, size - 1);
  EXPECT_FALSE(keyboard.LoadState(path));
  {
    std::ofstream garbage(path, std::ios::binary | std::ios::trunc);
    garbage << "not a keyboard";
  }
  EXPECT_FALSE(keyboard.LoadState(path));
  // After three failed loads the lighting byte is still the factory 1 and the macro area still
  // 8192 bytes, so failed loads change nothing.
  EXPECT_EQ(keyboard.Read(Area::kLighting, 0, 1)[0], 1);
  EXPECT_EQ(keyboard.AreaSize(Area::kMacros), 8192u);
}

TEST_F(KeyboardStateFileTest, SaveIntoAMissingFolderFails) {
  KeyboardSimulator keyboard;
  EXPECT_FALSE(keyboard.SaveState((folder / "no-such-folder" / "state.bin").string()));
}

TEST(DefaultKeyboardStatePath, EnvironmentWinsOverTheModuleFolder) {
  // An empty variable falls back to keyboard-state.bin in the given folder; a non-empty one is
  // used as given. Clearing it at the end keeps later tests on the default.
  SetEnvironment("TAVREL_KEYBOARD_STATE", "");
  EXPECT_EQ(DefaultKeyboardStatePath("bin"), (fs::path("bin") / "keyboard-state.bin").string());
  SetEnvironment("TAVREL_KEYBOARD_STATE", "elsewhere.bin");
  EXPECT_EQ(DefaultKeyboardStatePath("bin"), "elsewhere.bin");
  SetEnvironment("TAVREL_KEYBOARD_STATE", "");
}

}  // namespace
}  // namespace tavrel::sim
