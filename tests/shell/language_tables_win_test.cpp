// Language choice from the system language and lookups in the language files.
#include "shell/win/language_tables.h"

#include <gtest/gtest.h>

#include <cstdlib>

#include "shell/win/settings_store.h"
#include "win_test_support.h"

namespace tavrel {
namespace {

// Each test adds its process id, and FirstRun also a tag, to this base, so test processes running
// at once write separate keys under the current user.
const std::wstring kSettingsBase = L"Software\\TavrelFrameTest\\Language";

class LanguageFilesTest : public testing::Test {
 protected:
  void SetUp() override {
    // The index 0 file holds an empty value, a 300-character value and two more sections; the
    // index 1 file holds only the caption, so other keys there cannot be found.
    folder_.WriteUtf16(L"Lang0409.ini", L"[TEXT]\r\nMAIN_CAPTION=Keyboard settings\r\nEMPTY=\r\nLONG=" +
                                            std::wstring(300, L'a') +
                                            L"\r\n[LIGHT]\r\nSpeed=Speed\r\n"
                                            L"[MODE]\r\n254=Off\r\n");
    folder_.WriteUtf16(L"Lang0416.ini",
                       L"[TEXT]\r\nMAIN_CAPTION=Configura\x00e7\x00f5"
                       L"es do teclado\r\n");
  }
  // Reads one key of the [TEXT] section from the language file for the given index in the
  // fixture's folder.
  std::wstring Text(const char* key, int index) { return ReadLanguageEntry(folder_.Path(), L"TEXT", key, index); }
  test::TempFolder folder_{L"frame-lang"};
};

TEST_F(LanguageFilesTest, LookupsByKeyAndIndex) {
  EXPECT_EQ(Text("MAIN_CAPTION", 0), L"Keyboard settings");
  EXPECT_EQ(Text("MAIN_CAPTION", 1),
            L"Configura\x00e7\x00f5"
            L"es do teclado");
  EXPECT_EQ(Text("MAIN_CAPTION", 9), L"Keyboard settings");  // outside 0..3 reads index 0
  EXPECT_EQ(Text("MAIN_CAPTION", -1), L"Keyboard settings");
  EXPECT_EQ(Text("MAIN_CAPTION", 2), L"#Error");  // empty slot: no file
  EXPECT_EQ(Text("NO_SUCH_KEY", 0), L"#Error");
  EXPECT_EQ(Text("EMPTY", 0), L"");  // present but empty: not an error
  // Values longer than 259 characters are cut: the 300 a's written in SetUp come back as 259.
  EXPECT_EQ(Text("LONG", 0), std::wstring(259, L'a'));
  EXPECT_EQ(ReadLanguageEntry(folder_.Path(), L"LIGHT", "Speed", 0), L"Speed");
  EXPECT_EQ(ReadLanguageEntry(folder_.Path(), L"MODE", "254", 0), L"Off");
  // A folder that does not exist gives the same #Error as a missing key.
  EXPECT_EQ(ReadLanguageEntry(folder_.Path() + L"missing\\", L"TEXT", "MAIN_CAPTION", 0), L"#Error");
}

class LanguageIdTest : public testing::Test {
 protected:
  // Each test works on its own settings key; TearDown closes it and deletes the whole tree, so no
  // stored id carries over to the next test.
  void SetUp() override { ASSERT_TRUE(OpenSettingsKey(key_.c_str())); }
  void TearDown() override {
    CloseSettingsKey();
    test::DeleteRegistryTree(key_);
  }
  // Reads dwLanguageId straight from the registry rather than through the settings layer, so the
  // check sees what was actually stored, and its type when asked.
  DWORD Stored(DWORD* type = nullptr) {
    DWORD value = 0;
    DWORD t = 0;
    EXPECT_TRUE(test::ReadRegistryDword(key_, L"dwLanguageId", value, t));
    if (type) *type = t;
    return value;
  }
  std::wstring key_ = kSettingsBase + std::to_wstring(GetCurrentProcessId());
};

TEST_F(LanguageIdTest, StoredIdIsKeptEvenWhenUnsupported) {
  WriteSettingsDword(L"dwLanguageId", 2052);
  EXPECT_EQ(GetLanguageId(), 2052u);
  // The reload maps the unsupported 2052 to index 0, while the stored value stays 2052.
  ReloadLanguage();
  EXPECT_EQ(GetLanguageIndex(), 0);
  EXPECT_EQ(Stored(), 2052u);
  WriteSettingsDword(L"dwLanguageId", 1046);
  EXPECT_EQ(GetLanguageIndex(), 0);  // kept until the language is reloaded
  ReloadLanguage();
  EXPECT_EQ(GetLanguageIndex(), 1);
}

TEST_F(LanguageIdTest, StringValueIsReplacedByTheResolvedId) {
  const wchar_t text[] = L"1046";
  // A string value holding 1046 is not read as 1046: the id is resolved from the system language
  // and written back as a DWORD.
  RegSetKeyValueW(HKEY_CURRENT_USER, key_.c_str(), L"dwLanguageId", REG_SZ, text, sizeof text);
  const DWORD expected = LanguageForSystem(GetSystemDefaultLangID());
  EXPECT_EQ(GetLanguageId(), expected);
  DWORD type = 0;
  EXPECT_EQ(Stored(&type), expected);
  EXPECT_EQ(type, static_cast<DWORD>(REG_DWORD));
}

TEST_F(LanguageIdTest, LangMessageCarriesTheTagAndIndex) {
  WriteSettingsDword(L"dwLanguageId", 1046);
  ReloadLanguage();
  struct Seen {
    UINT message = 0;
    WPARAM wParam = 0;
    LPARAM lParam = -1;
  };
  // Static, because the lambda must not capture anything to convert to a window procedure.
  static Seen seen;
  WNDCLASSW wc{};
  wc.lpfnWndProc = [](HWND h, UINT m, WPARAM w, LPARAM l) -> LRESULT {
    if (m == kMsgLanguage) seen = Seen{m, w, l};
    return DefWindowProcW(h, m, w, l);
  };
  wc.hInstance = GetModuleHandleW(nullptr);
  wc.lpszClassName = L"FrameLangProbe";
  RegisterClassW(&wc);
  HWND window = CreateWindowW(L"FrameLangProbe", L"", WS_POPUP, 0, 0, 1, 1, nullptr, nullptr, wc.hInstance, nullptr);
  // The checks below run after DestroyWindow, so they depend on the message having reached the
  // procedure before SendLanguage returned.
  SendLanguage(window);
  DestroyWindow(window);
  EXPECT_EQ(seen.wParam, 0x4C414E47u);
  // The index of 1046 after the reload above.
  EXPECT_EQ(seen.lParam, 1);
  EXPECT_TRUE(IsLangMessage(seen.message, seen.wParam));
  // The same four bytes in reverse order are not taken as the tag.
  EXPECT_FALSE(IsLangMessage(kMsgLanguage, 0x474E414Cu));
}

// The first run in a given system language. The system language follows
// LC_ALL per process, so the test list runs this once per language with the
// expected ids in the environment (see CMakeLists.txt).
TEST(FirstRun, StoresTheLanguageOfTheSystem) {
  // Both are set by the test list; without them the test is skipped.
  const char* system = std::getenv("TAVREL_EXPECT_SYSTEM_LANGUAGE");
  const char* stored = std::getenv("TAVREL_EXPECT_STORED_LANGUAGE");
  if (!system || !stored) GTEST_SKIP() << "runs once per system language from the test list";
  // Without this check, a wrong environment would test a different system language from the one
  // expected.
  ASSERT_EQ(GetSystemDefaultLangID(), std::atoi(system)) << "LC_ALL did not set the system language";
  const std::wstring key = kSettingsBase + L"FirstRun" + std::to_wstring(GetCurrentProcessId());
  // Removes any earlier key, so GetLanguageId finds no stored id and must resolve and store one.
  test::DeleteRegistryTree(key);
  ASSERT_TRUE(OpenSettingsKey(key.c_str()));
  EXPECT_EQ(GetLanguageId(), static_cast<DWORD>(std::atoi(stored)));
  CloseSettingsKey();
  DWORD value = 0;
  DWORD type = 0;
  EXPECT_TRUE(test::ReadRegistryDword(key, L"dwLanguageId", value, type));
  EXPECT_EQ(type, static_cast<DWORD>(REG_DWORD));
  EXPECT_EQ(value, static_cast<DWORD>(std::atoi(stored)));
  test::DeleteRegistryTree(key);
}

}  // namespace
}  // namespace tavrel
