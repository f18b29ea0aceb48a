// The settings key, the application profile and the settings file, checked in
// the registry and on disk where the program stores them.
#include "shell/win/settings_store.h"

#include <gtest/gtest.h>

#include <atomic>
#include <thread>

#include "shell/win/app_paths.h"
#include "shell/win/language_tables.h"
#include "shell/win/win32_text.h"
#include "testkit/win/poll.h"
#include "win_test_support.h"

namespace tavrel {
namespace {

using test::Poll;
using test::ReadRegistryDword;
using test::ReadRegistryString;

// Appending the process id gives every test process its own registry path, so parallel runs do not
// share or delete each other's values.
std::wstring PerProcess(const std::wstring& base) { return base + std::to_wstring(GetCurrentProcessId()); }

// Each test gets a freshly opened settings key; TearDown closes it before deleting the tree, so no
// open handle is left on a deleted key.
class SettingsKeyTest : public testing::Test {
 protected:
  void SetUp() override { ASSERT_TRUE(OpenSettingsKey(key_.c_str())); }
  void TearDown() override {
    CloseSettingsKey();
    test::DeleteRegistryTree(key_);
  }
  std::wstring key_ = PerProcess(L"Software\\TavrelFrameTest\\Settings");
};

// A missing value is read as the default and written back as REG_DWORD, and a value of the wrong
// type is replaced the same way.
TEST_F(SettingsKeyTest, MissingOrMistypedValueIsReplacedByTheDefault) {
  DWORD value = 99;
  DWORD type = 0;
  EXPECT_EQ(ReadSettingsDword(L"dwLanguageId", 0), 0u);
  ASSERT_TRUE(ReadRegistryDword(key_, L"dwLanguageId", value, type));
  EXPECT_EQ(type, static_cast<DWORD>(REG_DWORD));
  EXPECT_EQ(value, 0u);

  const wchar_t text[] = L"1046";
  // sizeof text counts the terminating null, so the stored REG_SZ is a complete string of the
  // wrong type.
  RegSetKeyValueW(HKEY_CURRENT_USER, key_.c_str(), L"dwLanguageId", REG_SZ, text, sizeof text);
  EXPECT_EQ(ReadSettingsDword(L"dwLanguageId", 7), 7u);
  ASSERT_TRUE(ReadRegistryDword(key_, L"dwLanguageId", value, type));
  EXPECT_EQ(type, static_cast<DWORD>(REG_DWORD));
  EXPECT_EQ(value, 7u);

  WriteSettingsDword(L"dwLanguageId", 1046);
  EXPECT_EQ(ReadSettingsDword(L"dwLanguageId", 0), 1046u);
}

// With the key closed, reads fall back to the default and writes are dropped; reopening shows the
// earlier 1046 is still stored.
TEST_F(SettingsKeyTest, WithoutTheKeyReadsGiveTheDefault) {
  WriteSettingsDword(L"dwLanguageId", 1046);
  CloseSettingsKey();
  EXPECT_EQ(ReadSettingsDword(L"dwLanguageId", 5), 5u);
  WriteSettingsDword(L"dwLanguageId", 1033);  // lost, no crash
  ASSERT_TRUE(OpenSettingsKey(key_.c_str()));
  EXPECT_EQ(ReadSettingsDword(L"dwLanguageId", 0), 1046u);
}

// Adds the application's own registry key, named per process, on top of the settings key; TearDown
// removes that tree before the base fixture cleans up its key.
class ApplicationProfileTest : public SettingsKeyTest {
 protected:
  void SetUp() override {
    SettingsKeyTest::SetUp();
    app_.SetRegistryKey(registryName_);
  }
  void TearDown() override {
    test::DeleteRegistryTree(L"Software\\" + registryName_);
    SettingsKeyTest::TearDown();
  }
  // Frame Test Title is the application title, which the next tests read from the string table.
  std::wstring Profiles() const { return L"Software\\" + registryName_ + L"\\Frame Test Title\\PROFILES"; }
  // Gives "(none)" when the value is absent, because ReadRegistryString leaves value unchanged on
  // failure.
  std::wstring Stored(const std::wstring& name) const {
    std::wstring value = L"(none)";
    ReadRegistryString(Profiles(), name.c_str(), value);
    return value;
  }
  std::wstring registryName_ = PerProcess(L"TavrelFrameTest_");
  test::TestApp app_;
};

TEST_F(ApplicationProfileTest, TitleComesFromTheStringTable) { EXPECT_EQ(app_.Title(), L"Frame Test Title"); }

// WriteFlip stores 7 as "0", but a "7" written straight into the profile is read back as 7, so the
// reader does not clamp.
TEST_F(ApplicationProfileTest, FlipIsStoredAsDecimalTextAndAboveOneAsZero) {
  EXPECT_EQ(ReadFlip(), 0);
  WriteFlip(1);
  EXPECT_EQ(Stored(L"Flip"), L"1");
  EXPECT_EQ(ReadFlip(), 1);
  WriteFlip(7);
  EXPECT_EQ(Stored(L"Flip"), L"0");
  app_.WriteProfileString(L"PROFILES", L"Flip", L"7");
  EXPECT_EQ(ReadFlip(), 7);
}

TEST_F(ApplicationProfileTest, ProfileListAndRecordDelayOption) {
  ApplicationProfileWriter writer;
  // A list of one path stores its count in PROFILE00 and the path itself in PROFILE01.
  RecordProfileList(writer, {u"C:\\profiles\\one.tvp"});
  EXPECT_EQ(Stored(L"PROFILE00"), L"1");
  EXPECT_EQ(Stored(L"PROFILE01"), L"C:\\profiles\\one.tvp");

  // The option is named by the current language's text, so each language keeps its own.
  EXPECT_EQ(ReadRecordDelayOption(), 0);
  WriteRecordDelayOption(1);
  // The value's name is the text LoadText returns for the current language, not a fixed name.
  EXPECT_EQ(Stored(LoadText("MACRO_ACTION_RECORD_DELAY")), L"1");
  EXPECT_EQ(ReadRecordDelayOption(), 1);
}

TEST_F(ApplicationProfileTest, MessageBoxCarriesTheApplicationTitle) {
  std::atomic<bool> found{false};
  std::wstring shownText;
  // AppMessageBox blocks this thread until the box closes, so a second thread finds the dialog by
  // class and title, reads control 0xFFFF as the message text, and posts IDOK.
  std::thread closer([&] {
    Poll(
        [&] {
          HWND box = FindWindowW(L"#32770", L"Frame Test Title");
          if (!box) return false;
          wchar_t text[128] = {};
          GetDlgItemTextW(box, 0xFFFF, text, 128);
          shownText = text;
          found = true;
          PostMessageW(box, WM_COMMAND, IDOK, 0);
          return true;
        },
        5000, 10);
  });
  const int answer = AppMessageBox(nullptr, L"Something to say", MB_OK, BoxCaption::kAppTitle);
  // Joining before the checks makes the thread's writes to shownText and found visible here.
  closer.join();
  EXPECT_TRUE(found);
  EXPECT_EQ(shownText, L"Something to say");
  EXPECT_EQ(answer, IDOK);
}

TEST(SettingsFile, LightingPanelFlagLivesInTheProfileFolder) {
  // The profile folder must exist before the settings file can be written there, and the file is
  // deleted first so the flag starts unset.
  CreateProfileFolder();
  const std::wstring file = ToWide(GetProgramPaths().settingsFile);
  DeleteFileW(file.c_str());
  EXPECT_FALSE(ReadLightingPanelShown());
  WriteLightingPanelShown(true);
  wchar_t stored[16] = {};
  // Reads the flag back from the file itself: section KEYCOLOR, key DengCheck, stored as "1".
  GetPrivateProfileStringW(L"KEYCOLOR", L"DengCheck", L"", stored, 16, file.c_str());
  EXPECT_STREQ(stored, L"1");
  EXPECT_TRUE(ReadLightingPanelShown());
  DeleteFileW(file.c_str());
}

}  // namespace
}  // namespace tavrel
