// The program's first start on a Brazilian Portuguese system. The test list
// runs this program with that system language (LC_ALL=pt_BR.UTF-8), which the
// copies of the program it starts inherit.
#include <gtest/gtest.h>

#include "program_driver.h"
#include "res/resource.h"
#include "shell/win/settings_store.h"

namespace tavrel::test {
namespace {

std::wstring LanguageText(const wchar_t* file, const wchar_t* key) {
  wchar_t text[260] = L"";
  GetPrivateProfileStringW(L"TEXT", key, L"", text, 260, (ProgramDriver::BinFolder() + file).c_str());
  return text;
}

// The language is chosen once, from the system language, and then stored:
// the test clears the stored choice and puts back what was there.
class FirstRunLanguage : public ::testing::Test {
 protected:
  void SetUp() override {
    RegCreateKeyExW(HKEY_CURRENT_USER, kSettingsKeyPath, 0, nullptr, 0, KEY_READ | KEY_WRITE, nullptr, &key_,
                    nullptr);
    DWORD size = sizeof stored_;
    hadStored_ = RegQueryValueExW(key_, L"dwLanguageId", nullptr, nullptr, reinterpret_cast<BYTE*>(&stored_),
                                  &size) == ERROR_SUCCESS;
    RegDeleteValueW(key_, L"dwLanguageId");
  }
  void TearDown() override {
    if (hadStored_) {
      RegSetValueExW(key_, L"dwLanguageId", 0, REG_DWORD, reinterpret_cast<const BYTE*>(&stored_), sizeof stored_);
    } else {
      RegDeleteValueW(key_, L"dwLanguageId");
    }
    RegCloseKey(key_);
  }
  DWORD StoredLanguage() const {
    DWORD id = 0;
    DWORD size = sizeof id;
    RegQueryValueExW(key_, L"dwLanguageId", nullptr, nullptr, reinterpret_cast<BYTE*>(&id), &size);
    return id;
  }

 private:
  HKEY key_ = nullptr;
  DWORD stored_ = 0;
  bool hadStored_ = false;
};

TEST_F(FirstRunLanguage, BrazilianSystemShowsThePortugueseTexts) {
  ASSERT_EQ(GetSystemDefaultLangID(), 1046) << "needs the host's pt_BR.UTF-8 locale (tools/install-deps.sh)";
  const std::wstring caption = LanguageText(L"Lang0416.ini", L"MAIN_CAPTION");
  ASSERT_FALSE(caption.empty());
  ASSERT_NE(caption, LanguageText(L"Lang0409.ini", L"MAIN_CAPTION"));
  const std::wstring apply = LanguageText(L"Lang0416.ini", L"PROFILE_APPLY");
  ASSERT_NE(apply, LanguageText(L"Lang0409.ini", L"PROFILE_APPLY"));

  ProgramDriver driver(true);
  Copy& copy = driver.Start();
  HWND window = driver.MainWindow(copy);
  ASSERT_NE(window, nullptr);
  ASSERT_TRUE(ProgramDriver::WaitVisible(window, true));
  wchar_t text[260] = L"";
  GetWindowTextW(window, text, 260);
  EXPECT_EQ(std::wstring(text), caption) << "the window title";
  GetWindowTextW(GetDlgItem(window, IDC_APPLY), text, 260);
  EXPECT_EQ(std::wstring(text), apply) << "the Apply button";
  EXPECT_EQ(StoredLanguage(), 1046u) << "the choice is kept for later starts";
}

}  // namespace
}  // namespace tavrel::test
