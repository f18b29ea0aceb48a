// The program's first start on a Brazilian Portuguese system, and its windows
// as a Portuguese user sees them (screenshots *-pt.png in the build folder).
// The test list runs this program with that system language
// (LC_ALL=pt_BR.UTF-8), which the copies of the program it starts inherit.
#include <gtest/gtest.h>

#include "mainwnd/key_button_ids.h"
#include "model/text_format.h"
#include "res/resource.h"
#include "shell/win/settings_store.h"
#include "shell/win/win32_text.h"
#include "testkit/win/program_driver.h"
#include "testkit/win/program_probes.h"
#include "testkit/win/remote_list.h"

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
  void SetUp() override { stored_.Forget(); }
  DWORD StoredLanguage() const { return stored_.Get(); }

 private:
  StoredLanguageChoice stored_;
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

// The windows this language's user meets, each saved as a screenshot: the
// about box with the version, the key page with the mouse list, the macro page
// with Portuguese numbers ("8.192 bytes", "40.000 ms").
TEST_F(FirstRunLanguage, PortugueseWindowsAndNumbers) {
  ASSERT_EQ(GetSystemDefaultLangID(), 1046) << "needs the host's pt_BR.UTF-8 locale (tools/install-deps.sh)";
  const std::wstring shots = ProgramDriver::BinFolder() + L"..\\";
  ProgramDriver driver(true);
  Copy* copy = nullptr;
  HWND window = driver.StartWithWindowOpen(copy);
  ASSERT_NE(window, nullptr);
  EXPECT_TRUE(ProgramDriver::SaveScreenshot(window, shots + L"screenshot-main-pt.png"));

  PostMessageW(window, WM_COMMAND, ID_TRAY_ABOUT, 0);
  HWND about = driver.MessageBoxOf(*copy);
  ASSERT_NE(about, nullptr);
  ASSERT_TRUE(ProgramDriver::WaitUntilHandled(about));
  wchar_t text[260] = L"";
  GetDlgItemTextW(about, IDC_ABOUT_VERSION, text, 260);
  EXPECT_EQ(std::wstring(text).rfind(L"Vers\u00e3o ", 0), 0u) << Utf8(text);
  EXPECT_TRUE(ProgramDriver::SaveScreenshot(about, shots + L"screenshot-about-pt.png"));
  PostMessageW(about, WM_COMMAND, IDOK, 0);
  ASSERT_TRUE(ProgramDriver::WaitVisible(about, false));

  constexpr int kKeyB = IDC_KEY_B, kMacroButton = IDC_MACRO;
  HWND dialog = driver.ClickForDialog(*copy, window, kKeyB, IDC_PAGE_KEY);
  ASSERT_NE(dialog, nullptr);
  ASSERT_TRUE(ProgramDriver::SendCommand(dialog, IDC_MOUSE_CHECK));
  ASSERT_TRUE(ProgramDriver::WaitUntilHandled(dialog));
  EXPECT_TRUE(ProgramDriver::SaveScreenshot(dialog, shots + L"screenshot-assign-mouse-pt.png"));
  ASSERT_TRUE(ProgramDriver::CloseDialog(dialog, IDCANCEL, window));

  dialog = driver.ClickForDialog(*copy, window, kMacroButton, IDC_PAGE_KEY);
  ASSERT_NE(dialog, nullptr);
  ASSERT_TRUE(ProgramDriver::SendCommand(dialog, IDC_MACRO_ADD));
  RemoteList actions(copy->process.hProcess, GetDlgItem(dialog, IDC_MACRO_ACTIONS));
  ASSERT_TRUE(ProgramDriver::SendCommand(dialog, IDC_MACRO_RECORD));
  SetForegroundWindow(dialog);
  ProgramDriver::WaitUntilHandled(dialog);
  ProgramDriver::PressKey('A');
  ASSERT_TRUE(Poll([&] { return actions.Rows() == 2; })) << "a press and a release";
  ASSERT_TRUE(ProgramDriver::SendCommand(dialog, IDC_MACRO_RECORD));
  GetDlgItemTextW(dialog, IDC_MACRO_CAPACITY, text, 260);
  EXPECT_NE(std::wstring(text).find(L" de 8.192 bytes"), std::wstring::npos) << Utf8(text);

  // A wait above the longest: the message gives it the Portuguese way.
  const RECT wait = actions.CellOnScreen(0, 2);
  const POINT at{(wait.left + wait.right) / 2, (wait.top + wait.bottom) / 2};
  ProgramDriver::Mouse(at);
  for (int click = 0; click < 2; ++click) {
    ProgramDriver::Mouse(at, MOUSEEVENTF_LEFTDOWN);
    ProgramDriver::Mouse(at, MOUSEEVENTF_LEFTUP);
  }
  HWND cell = GetDlgItem(GetDlgItem(dialog, IDC_MACRO_ACTIONS), IDC_MACRO_CELL_EDIT);
  ASSERT_TRUE(Poll([&] { return IsWindowVisible(cell) != FALSE; })) << "a double-click opens the wait for typing";
  for (char digit : std::string("50000")) ProgramDriver::PressKey(static_cast<WORD>(digit));
  ProgramDriver::PressKey(VK_RETURN);
  const std::vector<std::wstring> messages = driver.DismissMessages(*copy, {window, dialog});
  ASSERT_EQ(messages.size(), 1u);
  EXPECT_EQ(messages[0], L"Uma pausa pode ter no m\u00e1ximo 40.000 ms.");
  EXPECT_TRUE(Poll([&] { return actions.Text(0, 2) == L"40.000"; })) << Utf8(actions.Text(0, 2));
  ASSERT_TRUE(ProgramDriver::WaitUntilHandled(dialog));
  EXPECT_TRUE(ProgramDriver::SaveScreenshot(dialog, shots + L"screenshot-macro-page-pt.png"));
  ASSERT_TRUE(ProgramDriver::CloseDialog(dialog, IDCANCEL, window));
}

}  // namespace
}  // namespace tavrel::test
