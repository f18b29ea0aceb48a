// Per-application profiles end to end: two small window programs are brought
// to the front in turn, and the keyboard's active profile is read through its
// control tool; the window's profile buttons are read off the screen. The
// test list runs this alone: it moves the foreground and reads the screen.
#include <windows.h>
#include <commctrl.h>

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <string>
#include <vector>

#include "mainwnd/key_button_ids.h"
#include "mainwnd/win/main_tray.h"
#include "res/resource.h"
#include "shell/private_messages.h"
#include "shell/win/win32_handles.h"
#include "testkit/win/program_driver.h"
#include "testkit/win/program_probes.h"
#include "testkit/win/start_process.h"

namespace tavrel::test {
namespace {

constexpr wchar_t kRulesKey[] = L"Software\\Tavrel_Quorel\\Tavrel\\APPRULES";
constexpr uint8_t kWriteSettings = 4, kWriteKeyMap = 8, kWriteMacroArea = 10;
constexpr int kProfileButtons[] = {IDC_PROFILE_1, IDC_PROFILE_2, IDC_PROFILE_3};

// One of the small window programs, below the main window so that neither
// hides the other's pixels.
class FrontProgram {
 public:
  FrontProgram(const wchar_t* exe, const wchar_t* title, int x) {
    std::wstring line =
        L"\"" + ProgramDriver::BinFolder() + exe + L"\" \"" + title + L"\" " + std::to_wstring(x) + L" 860";
    PROCESS_INFORMATION started{};
    if (!StartProcess(line, started)) return;
    process_.Reset(started.hProcess);
    thread_.Reset(started.hThread);
    Poll([&] {
      const auto windows = ProgramDriver::WindowsOf(started.dwProcessId, L"TavrelFrontWindow", true);
      window_ = windows.empty() ? nullptr : windows.front();
      return window_ != nullptr;
    });
  }
  ~FrontProgram() {
    if (window_) PostMessageW(window_, WM_CLOSE, 0, 0);
    if (process_ && WaitForSingleObject(process_.Get(), 5000) != WAIT_OBJECT_0) TerminateProcess(process_.Get(), 1);
  }
  HWND Window() const { return window_; }

 private:
  KernelHandle process_, thread_;
  HWND window_ = nullptr;
};

class AppProfilesTest : public testing::Test {
 protected:
  void SetUp() override {
    RegCreateKeyExW(HKEY_CURRENT_USER, kRulesKey, 0, nullptr, 0, KEY_READ | KEY_WRITE, nullptr, key_.Receive(),
                    nullptr);
    wchar_t text[4096] = L"";
    DWORD size = sizeof text;
    hadRules_ =
        RegQueryValueExW(key_.Get(), L"Rules", nullptr, nullptr, reinterpret_cast<BYTE*>(text), &size) == ERROR_SUCCESS;
    savedRules_ = text;
  }
  void TearDown() override {
    if (hadRules_) {
      WriteRules(savedRules_);
    } else {
      RegDeleteValueW(key_.Get(), L"Rules");
    }
    key_.Reset();
  }
  void WriteRules(const std::wstring& text) {
    RegSetValueExW(key_.Get(), L"Rules", 0, REG_SZ, reinterpret_cast<const BYTE*>(text.c_str()),
                   static_cast<DWORD>((text.size() + 1) * sizeof(wchar_t)));
  }
  int ActiveProfile() { return driver_.KeyboardStatus("active profile"); }
  // Brings `window` to the front and waits until the keyboard uses `profile`;
  // the milliseconds that took, as seen from here (the control tool's own
  // start included), or -1.
  long Bring(HWND window, int profile) {
    const DWORD start = GetTickCount();
    SetForegroundWindow(window);
    if (!Poll([&] { return ActiveProfile() == profile; }, 10000)) return -1;
    const long took = static_cast<long>(GetTickCount() - start);
    // The keyboard may have held that profile already: the front program's own
    // activation must be over too, or it lands later and closes a menu opened next.
    if (!Poll([&] { return GetForegroundWindow() == window; }, 10000)) return -1;
    ProgramDriver::WaitUntilHandled(window);
    ProgramDriver::WaitUntilHandled(window_);
    return took;
  }
  // The profile button the window shows selected, once it has settled; -1 for none or several.
  int ShownProfile() {
    ProgramDriver::WaitUntilHandled(window_);
    int shown = -1;
    for (int p = 0; p < 3; ++p) {
      if (LooksSelected(GetDlgItem(window_, kProfileButtons[p]))) shown = shown == -1 ? p : -2;
    }
    return shown < 0 ? -1 : shown;
  }

  RegistryKey key_;
  bool hadRules_ = false;
  std::wstring savedRules_;
  ProgramDriver driver_{true};
  Copy* copy_ = nullptr;
  HWND window_ = nullptr;
};

TEST_F(AppProfilesTest, TheKeyboardFollowsTheProgramInFrontAndTheUsersChoiceWins) {
  WriteRules(
      L"TavrelAppRules 1\nenabled=1\nfallback=-1\nrule=2|front_window_one.exe|\n"
      L"rule=1|FRONT_WINDOW_TWO.EXE|\n");
  window_ = driver_.StartWithWindowOpen(copy_);
  ASSERT_NE(window_, nullptr);
  ASSERT_EQ(ActiveProfile(), 0);
  FrontProgram one(L"front_window_one.exe", L"One", 0), two(L"front_window_two.exe", L"Two", 240);
  ASSERT_NE(one.Window(), nullptr);
  ASSERT_NE(two.Window(), nullptr);
  // Whichever came to the front as it started has had its switch already:
  // the measured switch starts from the second's profile.
  ASSERT_GE(Bring(two.Window(), 1), 0);
  ASSERT_TRUE(ProgramDriver::WaitUntilHandled(window_));
  driver_.ClearWireLog();

  const long toOne = Bring(one.Window(), 2);
  ASSERT_GE(toOne, 0) << "the first rule's program in front: profile 3";
  EXPECT_EQ(ShownProfile(), 2) << "the window's profile buttons follow";
  const std::vector<uint8_t> sent = SentCommands(Reports(driver_.WireLog()));
  EXPECT_NE(std::find(sent.begin(), sent.end(), kWriteSettings), sent.end()) << "the switch is a settings write";
  for (uint8_t upload : {kWriteKeyMap, kWriteMacroArea}) {
    EXPECT_EQ(std::find(sent.begin(), sent.end(), upload), sent.end()) << "no upload on a switch";
  }
  const long toTwo = Bring(two.Window(), 1);
  ASSERT_GE(toTwo, 0) << "the second rule, its name in other case: profile 2";
  EXPECT_EQ(ShownProfile(), 1);
  std::printf("foreground change to the keyboard's profile, seen through the control tool: %ld ms, %ld ms\n", toOne,
              toTwo);

  // The program's own window in front changes nothing.
  SetForegroundWindow(window_);
  ASSERT_TRUE(ProgramDriver::WaitUntilHandled(window_));
  EXPECT_EQ(ActiveProfile(), 1);

  // The user's click wins, also when the same program comes back ...
  ASSERT_TRUE(ProgramDriver::SendCommand(window_, IDC_PROFILE_1));
  ASSERT_TRUE(Poll([&] { return ActiveProfile() == 0; }));
  SetForegroundWindow(two.Window());
  ProgramDriver::WaitUntilHandled(window_);
  Sleep(300);
  EXPECT_EQ(ActiveProfile(), 0) << "the same program in front again keeps the user's choice";
  // ... until another program comes to the front.
  EXPECT_GE(Bring(one.Window(), 2), 0);
  EXPECT_EQ(ShownProfile(), 2);
}

TEST_F(AppProfilesTest, SwitchingOffFromTheTrayMenuStopsFollowing) {
  WriteRules(L"TavrelAppRules 1\nenabled=1\nfallback=1\n");
  window_ = driver_.StartWithWindowOpen(copy_);
  ASSERT_NE(window_, nullptr);
  FrontProgram one(L"front_window_one.exe", L"One", 0);
  ASSERT_NE(one.Window(), nullptr);
  ASSERT_GE(Bring(one.Window(), 1), 0) << "no rule matches: the fallback profile";

  // The tray icon's menu, as a right click opens it: the item is checked (see
  // the screenshot); from no selection, up twice passes Exit and reaches it.
  PostMessageW(window_, kMsgTrayCallback, kTrayIconId, WM_RBUTTONUP);
  HWND menu = driver_.PopupMenuOf(*copy_);
  ASSERT_NE(menu, nullptr);
  ProgramDriver::WaitUntilHandled(window_);
  EXPECT_TRUE(
      ProgramDriver::SaveScreenshot(menu, ProgramDriver::BinFolder() + L"..\\screenshot-tray-menu-app-profiles.png"));
  for (WPARAM key : {VK_UP, VK_UP, VK_RETURN}) PostMessageW(menu, WM_KEYDOWN, key, 0);
  ASSERT_TRUE(ProgramDriver::WaitVisible(menu, false));
  ASSERT_TRUE(ProgramDriver::WaitUntilHandled(window_));
  wchar_t text[256] = L"";
  DWORD size = sizeof text;
  RegQueryValueExW(key_.Get(), L"Rules", nullptr, nullptr, reinterpret_cast<BYTE*>(text), &size);
  EXPECT_NE(std::wstring(text).find(L"enabled=0"), std::wstring::npos) << "stored switched off";
  ASSERT_TRUE(ProgramDriver::SendCommand(window_, IDC_PROFILE_1));
  ASSERT_TRUE(Poll([&] { return ActiveProfile() == 0; }));
  FrontProgram two(L"front_window_two.exe", L"Two", 240);
  SetForegroundWindow(two.Window());
  ProgramDriver::WaitUntilHandled(window_);
  Sleep(300);
  EXPECT_EQ(ActiveProfile(), 0) << "switched off, another program in front changes nothing";
}

TEST_F(AppProfilesTest, ADamagedRuleSetIsReportedAndIgnored) {
  WriteRules(L"TavrelAppRules 1\nenabled=1\nfallback=2\nrule=7|x.exe|\n");
  window_ = driver_.StartWithWindowOpen(copy_);
  ASSERT_NE(window_, nullptr);
  const std::vector<std::wstring> told = driver_.DismissMessages(*copy_);
  ASSERT_EQ(told.size(), 1u);
  EXPECT_EQ(told[0], LanguageText("APPRULES_DAMAGED"));
  FrontProgram one(L"front_window_one.exe", L"One", 0);
  SetForegroundWindow(one.Window());
  ProgramDriver::WaitUntilHandled(window_);
  Sleep(300);
  EXPECT_EQ(ActiveProfile(), 0) << "nothing of the damaged set is used";
  EXPECT_TRUE(copy_->Running());
}

// The rules dialog as a user fills it in: a rule whose program is picked from
// the running programs, the profile when no rule matches, switched on; OK
// stores the set and the keyboard follows it at once. Screenshots in both
// languages.
TEST_F(AppProfilesTest, RulesMadeInTheDialogAreStoredAndFollowed) {
  WriteRules(L"");
  window_ = driver_.StartWithWindowOpen(copy_);
  ASSERT_NE(window_, nullptr);
  FrontProgram one(L"front_window_one.exe", L"One", 0), two(L"front_window_two.exe", L"Two", 240);
  ASSERT_NE(two.Window(), nullptr);
  const std::wstring shots = ProgramDriver::BinFolder() + L"..\\";
  auto text = [](HWND control) {  // asked of the control: another process's field
    wchar_t buffer[300] = L"";
    SendMessageW(control, WM_GETTEXT, 300, reinterpret_cast<LPARAM>(buffer));
    return std::wstring(buffer);
  };

  for (const int language : {ID_LANGUAGE_PORTUGUESE, ID_LANGUAGE_ENGLISH}) {
    ASSERT_TRUE(ProgramDriver::SendCommand(window_, language));
    HWND rules = driver_.ClickForDialog(*copy_, window_, ID_APP_PROFILES, IDC_RULES_LIST);
    ASSERT_NE(rules, nullptr) << "the menu command opens the rules";
    const wchar_t* file = language == ID_LANGUAGE_ENGLISH ? L"Lang0409.ini" : L"Lang0416.ini";
    EXPECT_EQ(text(rules), LanguageText("APPRULES_TITLE", file));
    EXPECT_EQ(text(GetDlgItem(rules, IDC_RULES_ENABLED)), LanguageText("APPRULES_ENABLE", file));
    if (language == ID_LANGUAGE_ENGLISH) break;  // the English one is filled in below
    EXPECT_TRUE(ProgramDriver::SaveScreenshot(rules, shots + L"screenshot-app-rules-pt.png"));
    ASSERT_TRUE(ProgramDriver::CloseDialog(rules, IDCANCEL, window_));
  }
  HWND rules = driver_.MessageBoxOf(*copy_);
  ASSERT_NE(rules, nullptr);

  HWND rule = driver_.ClickForDialog(*copy_, rules, IDC_RULES_ADD, IDC_RULE_RUNNING);
  ASSERT_NE(rule, nullptr) << "Add opens the rule";
  // A program name the rules cannot keep is refused with a word.
  SendMessageW(GetDlgItem(rule, IDC_RULE_PROGRAM), WM_SETTEXT, 0, reinterpret_cast<LPARAM>(L"a|b.exe"));
  PostMessageW(rule, WM_COMMAND, IDOK, 0);
  EXPECT_EQ(driver_.DismissMessages(*copy_, {rules, rule}),
            std::vector<std::wstring>{LanguageText("APPRULE_BAD_PROGRAM")});
  ASSERT_TRUE(IsWindowVisible(rule)) << "the rule stays open";
  // The running programs offer front_window_two.exe; picking it fills the name.
  HWND running = GetDlgItem(rule, IDC_RULE_RUNNING);
  const LRESULT found = SendMessageW(running, CB_FINDSTRINGEXACT, static_cast<WPARAM>(-1),
                                     reinterpret_cast<LPARAM>(L"front_window_two.exe"));
  ASSERT_NE(found, CB_ERR) << "a running program with a window is offered";
  SendMessageW(running, CB_SETCURSEL, found, 0);
  SendMessageW(rule, WM_COMMAND, MAKEWPARAM(IDC_RULE_RUNNING, CBN_SELCHANGE), reinterpret_cast<LPARAM>(running));
  EXPECT_EQ(text(GetDlgItem(rule, IDC_RULE_PROGRAM)), L"front_window_two.exe");
  SendMessageW(GetDlgItem(rule, IDC_RULE_PROFILE), CB_SETCURSEL, 2, 0);
  ProgramDriver::WaitUntilHandled(rule);
  EXPECT_TRUE(ProgramDriver::SaveScreenshot(rule, shots + L"screenshot-app-rule-en.png"));
  ASSERT_TRUE(ProgramDriver::CloseDialog(rule, IDOK, rules));
  EXPECT_EQ(SendMessageW(GetDlgItem(rules, IDC_RULES_LIST), LVM_GETITEMCOUNT, 0, 0), 1);

  SendMessageW(GetDlgItem(rules, IDC_RULES_FALLBACK), CB_SETCURSEL, 2, 0);  // "Profile 2"
  SendMessageW(GetDlgItem(rules, IDC_RULES_ENABLED), BM_SETCHECK, BST_CHECKED, 0);
  ProgramDriver::WaitUntilHandled(rules);
  EXPECT_TRUE(ProgramDriver::SaveScreenshot(rules, shots + L"screenshot-app-rules-en.png"));
  ASSERT_TRUE(ProgramDriver::CloseDialog(rules, IDOK, window_));

  wchar_t stored[512] = L"";
  DWORD size = sizeof stored;
  RegQueryValueExW(key_.Get(), L"Rules", nullptr, nullptr, reinterpret_cast<BYTE*>(stored), &size);
  EXPECT_EQ(std::wstring(stored), L"TavrelAppRules 1\nenabled=1\nfallback=1\nrule=2|front_window_two.exe|\n");
  EXPECT_GE(Bring(two.Window(), 2), 0) << "the new rule";
  EXPECT_GE(Bring(one.Window(), 1), 0) << "no rule: the profile chosen for the rest";
}

// Started into the tray while another program is in front, the program leaves
// that one in front: the user goes on with it, and the profiles follow it.
TEST_F(AppProfilesTest, AStartIntoTheTrayLeavesTheProgramInFront) {
  FrontProgram one(L"front_window_one.exe", L"One", 0);
  ASSERT_NE(one.Window(), nullptr);
  SetForegroundWindow(one.Window());
  ASSERT_TRUE(Poll([&] { return GetForegroundWindow() == one.Window(); }));
  copy_ = &driver_.Start(L"/Start");
  ASSERT_TRUE(ProgramDriver::WaitForTrayIcon(IDI_CONNECTED));
  window_ = driver_.MainWindow(*copy_);
  ASSERT_NE(window_, nullptr);
  ASSERT_TRUE(ProgramDriver::WaitUntilHandled(window_));
  EXPECT_EQ(GetForegroundWindow(), one.Window());
}

TEST_F(AppProfilesTest, ExitWhileARuleIsOpenEndsTheProgramAndKeepsTheRules) {
  const std::wstring kept = L"TavrelAppRules 1\nenabled=0\nfallback=-1\n";
  WriteRules(kept);
  window_ = driver_.StartWithWindowOpen(copy_);
  ASSERT_NE(window_, nullptr);
  HWND rules = driver_.ClickForDialog(*copy_, window_, ID_APP_PROFILES, IDC_RULES_LIST);
  ASSERT_NE(rules, nullptr);
  ASSERT_NE(driver_.ClickForDialog(*copy_, rules, IDC_RULES_ADD, IDC_RULE_RUNNING), nullptr);
  PostMessageW(window_, kMsgKill, kTagKill, 0);  // KILL, as another copy started with /Kill sends it
  EXPECT_EQ(copy_->Wait(15000), 0) << "the program ends, its dialogs with it";
  wchar_t stored[512] = L"";
  DWORD size = sizeof stored;
  RegQueryValueExW(key_.Get(), L"Rules", nullptr, nullptr, reinterpret_cast<BYTE*>(stored), &size);
  EXPECT_EQ(std::wstring(stored), kept) << "nothing of the open dialogs is stored";
}

// While one of the program's own dialogs is open nothing switches; the switch
// the program in front wants comes once the dialog is closed.
TEST_F(AppProfilesTest, ASwitchWaitsWhileTheProfileListIsOpen) {
  WriteRules(L"TavrelAppRules 1\nenabled=1\nfallback=-1\nrule=2|front_window_one.exe|\n");
  window_ = driver_.StartWithWindowOpen(copy_);
  ASSERT_NE(window_, nullptr);
  HWND profiles = driver_.ClickForDialog(*copy_, window_, IDC_PROFILE_NAME, IDC_PROFILE_LIST);
  ASSERT_NE(profiles, nullptr) << "the profile list opens";
  driver_.ClearWireLog();

  // The rule's program comes to the front only now, the list open.
  FrontProgram one(L"front_window_one.exe", L"One", 0);
  ASSERT_NE(one.Window(), nullptr);
  SetForegroundWindow(one.Window());
  ProgramDriver::WaitUntilHandled(window_);
  Sleep(300);
  EXPECT_EQ(ActiveProfile(), 0) << "no switch while the profile list is open";
  EXPECT_TRUE(SentCommands(Reports(driver_.WireLog())).empty()) << "the keyboard is not even asked";

  PostMessageW(profiles, WM_COMMAND, IDCANCEL, 0);
  ASSERT_TRUE(ProgramDriver::WaitVisible(profiles, false));
  EXPECT_TRUE(Poll([&] { return ActiveProfile() == 2; })) << "the waiting switch, once the list is closed";
  EXPECT_EQ(ShownProfile(), 2);
}

// Changes not applied hold a switch back without a question; applying them
// lets it through, after the changes went to the profile they were made in.
TEST_F(AppProfilesTest, ASwitchWaitsForPendingChangesWithoutAsking) {
  constexpr int kKeyA = IDC_KEY_A, kMediaList = IDC_MEDIA_LIST;
  WriteRules(L"TavrelAppRules 1\nenabled=1\nfallback=-1\nrule=2|front_window_one.exe|\n");
  window_ = driver_.StartWithWindowOpen(copy_);
  ASSERT_NE(window_, nullptr);
  HWND assign = driver_.ClickForDialog(*copy_, window_, kKeyA, IDC_PAGE_KEY);
  ASSERT_NE(assign, nullptr);
  ASSERT_TRUE(ProgramDriver::SendCommand(assign, IDC_PAGE_MEDIA));
  SendMessageW(GetDlgItem(assign, kMediaList), CB_SETCURSEL, 3, 0);
  ASSERT_TRUE(ProgramDriver::CloseDialog(assign, IDOK, window_));
  ASSERT_TRUE(IsWindowEnabled(GetDlgItem(window_, IDC_APPLY))) << "a change waits to be applied";
  const std::wstring media = LanguageText("KEY_PROMPT_MEDIA");
  ASSERT_NE(TooltipOf(copy_->process, GetDlgItem(window_, kKeyA)).find(media), std::wstring::npos);
  const std::vector<uint8_t> before = driver_.KeyboardBytes("keymaps", 0, 512);

  // The rule's program comes to the front only now, the change pending.
  FrontProgram one(L"front_window_one.exe", L"One", 0);
  ASSERT_NE(one.Window(), nullptr);
  SetForegroundWindow(one.Window());
  ProgramDriver::WaitUntilHandled(window_);
  Sleep(300);
  EXPECT_EQ(ActiveProfile(), 0) << "no switch over changes not applied";
  EXPECT_EQ(driver_.MessageBoxOf(*copy_, 300), nullptr) << "and no question";

  PostMessageW(window_, WM_COMMAND, MAKEWPARAM(IDC_APPLY, BN_CLICKED), 0);
  EXPECT_TRUE(Poll([&] { return ActiveProfile() == 2; })) << "applied: the waiting switch goes through";
  EXPECT_NE(driver_.KeyboardBytes("keymaps", 0, 512), before) << "the change went to profile 1, where it was made";
  EXPECT_EQ(ShownProfile(), 2);
  EXPECT_TRUE(Poll([&] {
    return TooltipOf(copy_->process, GetDlgItem(window_, kKeyA)).find(media) == std::wstring::npos;
  })) << "the key view shows profile 3, where key A is its own";
}

}  // namespace
}  // namespace tavrel::test
