// The profile dialog end to end: its rows, the check mark that picks the
// keyboard's profile, new, add existing and remove, Apply as the simulated
// keyboard and the settings see it, and the profile-name button's caption.
#include <windows.h>
#include <commctrl.h>
#include <dlgs.h>
#include <shlobj.h>

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <functional>
#include <memory>

#include "model/profile_record.h"
#include "profile/profile_file.h"
#include "res/resource.h"
#include "testkit/win/program_driver.h"
#include "testkit/win/program_probes.h"
#include "testkit/win/remote_list.h"

namespace tavrel::test {
namespace {

// Control and command ids of the main window and of the profile dialog.
constexpr int kProfileName = IDC_PROFILE_NAME, kProfileButton1 = IDC_PROFILE_1, kProfileButton2 = IDC_PROFILE_2,
              kProfileButton3 = IDC_PROFILE_3;
// The tray menu's exit command and the main window's Apply button.
constexpr int kTrayExit = ID_TRAY_EXIT, kMainApply = IDC_APPLY;
constexpr int kList = IDC_PROFILE_LIST, kAdd = IDC_PROFILE_ADD, kLoad = IDC_PROFILE_LOAD, kDelete = IDC_PROFILE_DELETE,
              kDialogApply = IDC_PROFILE_APPLY;
constexpr int kFileNameBox = cmb13;  // the file dialogs' file-name field
// The command numbers that Image picks out of the wire log: the factory key table as it was read,
// and the key tables as they were written.
constexpr uint8_t kWriteKeyMap = 8, kReadDefaultKeyMap = 15;

// A visible dialog window (class #32770) of the program other than those in `skip`.
HWND DialogOf(const Copy& copy, const std::vector<HWND>& skip, DWORD timeoutMs = 15000) {
  // Null when no such dialog appears before the timeout; callers that poll on their own pass 0.
  HWND found = nullptr;
  Poll(
      [&] {
        for (HWND w : ProgramDriver::WindowsOf(copy.process.dwProcessId, L"#32770", true)) {
          // Returns the first visible dialog of the copy that is not listed in skip.
          if (std::find(skip.begin(), skip.end(), w) == skip.end()) {
            found = w;
            return true;
          }
        }
        return false;
      },
      timeoutMs);
  return found;
}

std::wstring WindowText(HWND window) {
  wchar_t text[512] = {};
  // The title is cut at 511 characters.
  GetWindowTextW(window, text, 512);
  return text;
}

constexpr wchar_t kProfilesKey[] = L"Software\\Tavrel_Quorel\\Tavrel\\PROFILES";

std::wstring ProfileSetting(const wchar_t* name) {
  wchar_t value[1024] = {};
  DWORD bytes = sizeof value;
  // Only a REG_SZ value is accepted, up to 1023 characters.
  RegGetValueW(HKEY_CURRENT_USER, kProfilesKey, name, RRF_RT_REG_SZ, nullptr, value, &bytes);
  return value;
}

// Anything with readable attributes counts, a folder as well as a file.
bool FileExists(const std::wstring& path) { return GetFileAttributesW(path.c_str()) != INVALID_FILE_ATTRIBUTES; }

class ProfileDialogTest : public testing::Test {
 protected:
  void SetUp() override {
    window_ = driver_.StartWithWindowOpen(copy_);
    ASSERT_NE(window_, nullptr) << "the keyboard's arrival opens the window";
    wchar_t temp[MAX_PATH];
    GetTempPathW(MAX_PATH, temp);
    // The process id keeps the folders of separate test runs apart; CreateDirectoryW just fails
    // when the folder is already there.
    folder_ = std::wstring(temp) + L"tavrel-profiles-" + std::to_wstring(GetCurrentProcessId()) + L"\\";
    CreateDirectoryW(folder_.c_str(), nullptr);
    wchar_t local[MAX_PATH] = {};
    SHGetFolderPathW(nullptr, CSIDL_LOCAL_APPDATA, nullptr, 0, local);
    // The folder the on-board rows are expected to show in their third column.
    cacheFolder_ = std::wstring(local) + L"\\RW2270_LK118\\";
  }

  // Opens the dialog with the profile-name button; its list.
  void OpenDialog() {
    PostMessageW(window_, WM_COMMAND, MAKEWPARAM(kProfileName, BN_CLICKED), 0);
    ASSERT_TRUE(Poll([&] {
      // Timeout 0 inside the outer Poll; the dialog counts only once its list exists, so other
      // dialogs of the copy are passed over.
      dialog_ = DialogOf(*copy_, {window_}, 0);
      return dialog_ && GetDlgItem(dialog_, kList);
    })) << "the profile dialog opens";
    // Drained before the list is read, so its rows are filled in.
    ASSERT_TRUE(ProgramDriver::WaitUntilHandled(dialog_));
    list_ = std::make_unique<RemoteList>(copy_->process.hProcess, GetDlgItem(dialog_, kList));
  }

  void Click(int id) { ASSERT_TRUE(ProgramDriver::SendCommand(dialog_, id)); }
  // Posted, then the dialog's disappearance is awaited.
  void Close(int button) {
    PostMessageW(dialog_, WM_COMMAND, button, 0);
    ASSERT_TRUE(ProgramDriver::WaitVisible(dialog_, false));
  }
  // A click that opens the file dialog, which ChooseFile answers.
  void ClickOpeningFileDialog(int id) { PostMessageW(dialog_, WM_COMMAND, MAKEWPARAM(id, BN_CLICKED), 0); }

  // Answers the file dialog that New or Add existing opened with `path`, and
  // waits for the row the click's handler then adds.
  void ChooseFile(const std::wstring& path) {
    // Row count taken before the file is chosen, to be compared with afterwards.
    const int rows = list_->Rows();
    HWND fileDialog = nullptr;
    ASSERT_TRUE(Poll([&] {
      // The main window and the profile dialog are skipped, so the only dialog left to find is the
      // file dialog.
      fileDialog = DialogOf(*copy_, {window_, dialog_}, 0);
      return fileDialog && GetDlgItem(fileDialog, kFileNameBox);
    })) << "the file dialog opens";
    // The path is typed into the file-name box, then OK confirms it.
    SetDlgItemTextW(fileDialog, kFileNameBox, path.c_str());
    PostMessageW(fileDialog, WM_COMMAND, IDOK, 0);
    ASSERT_TRUE(ProgramDriver::WaitVisible(fileDialog, false));
    // The handler adds its row once the file dialog has closed, so the count is polled.
    ASSERT_TRUE(Poll([&] { return list_->Rows() == rows + 1; })) << "a row for the file";
  }

  // After the keyboard jobs an Apply started have ended.
  bool DialogApplyEnabled() {
    // Both windows are drained first, so a running Apply has finished before the button is read.
    ProgramDriver::WaitUntilHandled(window_);
    ProgramDriver::WaitUntilHandled(dialog_);
    return IsWindowEnabled(GetDlgItem(dialog_, kDialogApply)) != FALSE;
  }

  int KeyboardActiveProfile() { return driver_.KeyboardStatus("active profile"); }

  std::wstring ProfileFile(const wchar_t* name, const std::function<void(ProfileRecord&)>& change) {
    // Writes a profile named name into folder_ with change applied, and returns its path.
    return WriteChangedProfile(folder_, name, change);
  }

  ProgramDriver driver_{true};
  Copy* copy_ = nullptr;
  HWND window_ = nullptr;
  HWND dialog_ = nullptr;
  std::unique_ptr<RemoteList> list_;
  std::wstring folder_;
  std::wstring cacheFolder_;
};

TEST_F(ProfileDialogTest, ThreeOnBoardRowsWithTheActiveOneChecked) {
  // The keyboard's own view of the profile, taken before the dialog opens.
  const int active = KeyboardActiveProfile();
  ASSERT_GE(active, 0);
  OpenDialog();
  ASSERT_EQ(list_->Rows(), 3);
  for (int row = 0; row < 3; ++row) {
    // Column 0 is blank, column 1 shows the name, column 2 the folder.
    EXPECT_EQ(list_->Text(row, 0), L"");
    EXPECT_EQ(list_->Text(row, 1), L"$Profile0") << "every on-board profile shows the cache file";
    EXPECT_EQ(list_->Text(row, 2), cacheFolder_);
    EXPECT_EQ(list_->Checked(row), row == active) << row;
  }
  // Nothing has changed yet, so Apply is disabled.
  EXPECT_FALSE(DialogApplyEnabled());
  EXPECT_TRUE(
      ProgramDriver::SaveScreenshot(dialog_, ProgramDriver::BinFolder() + L"..\\screenshot-profile-dialog.png"));
}

TEST_F(ProfileDialogTest, CheckingProfileThreeAndApplyMakesItTheKeyboards) {
  ASSERT_EQ(KeyboardActiveProfile(), 0);
  OpenDialog();
  list_->Check(2, true);
  ASSERT_TRUE(Poll([&] { return list_->Checked(2) && !list_->Checked(0) && !list_->Checked(1); }))
      << "one check at most";
  EXPECT_TRUE(DialogApplyEnabled());
  EXPECT_EQ(KeyboardActiveProfile(), 0) << "nothing happens before Apply";

  const wchar_t* const recorded[] = {L"PROFILE00", L"PROFILE01", L"PROFILE02", L"PROFILE03"};
  // Cleared so the values read after Apply are the ones this Apply wrote.
  for (const wchar_t* name : recorded) RegDeleteKeyValueW(HKEY_CURRENT_USER, kProfilesKey, name);

  Click(kDialogApply);
  ASSERT_FALSE(DialogApplyEnabled()) << "Apply ran to its end";
  EXPECT_EQ(KeyboardActiveProfile(), 2);
  EXPECT_TRUE(list_->Checked(2));
  // PROFILE00 holds the count of rows, and PROFILE01 to PROFILE03 hold one row each.
  EXPECT_EQ(ProfileSetting(recorded[0]), L"3") << "the row count";
  for (int row = 1; row <= 3; ++row) {
    EXPECT_EQ(ProfileSetting(recorded[row]), cacheFolder_ + L"$Profile0.tvp") << "rows recorded from their columns";
  }

  // The main window follows the keyboard: profile 3's button is the selected one.
  ASSERT_TRUE(ProgramDriver::WaitUntilHandled(window_));
  // The main window updates asynchronously, so its selected button is polled for.
  EXPECT_TRUE(Poll([&] { return LooksSelected(GetDlgItem(window_, kProfileButton3)); }));
  EXPECT_FALSE(LooksSelected(GetDlgItem(window_, kProfileButton1)));

  HWND caption = GetDlgItem(window_, kProfileName);
  EXPECT_EQ(WindowText(caption), L"$Profile0");
  // The tooltip is the language's prompt followed by the profile name.
  EXPECT_EQ(TooltipOf(copy_->process, caption), LanguageText("PROFILE_TIP") + L"$Profile0");
  Close(IDOK);
  EXPECT_EQ(KeyboardActiveProfile(), 2);
}

TEST_F(ProfileDialogTest, NewAddExistingAndRemove) {
  OpenDialog();
  const std::wstring fresh = folder_ + L"fresh.tvp";
  // Removed first, so New has to create the file.
  DeleteFileW(fresh.c_str());
  ClickOpeningFileDialog(kAdd);
  ChooseFile(fresh);
  ASSERT_EQ(list_->Rows(), 4);
  // The name column drops the .tvp extension, and the folder column shows the folder.
  EXPECT_EQ(list_->Text(3, 1), L"fresh");
  EXPECT_EQ(list_->Text(3, 2), folder_);
  EXPECT_EQ(CheckProfileFile(Utf8(fresh)).result, kFileValid) << "New writes a default profile file";
  EXPECT_TRUE(DialogApplyEnabled());

  const std::wstring existing = ProfileFile(L"existing.tvp", [](ProfileRecord&) {});
  ClickOpeningFileDialog(kLoad);
  ChooseFile(existing);
  ASSERT_EQ(list_->Rows(), 5);
  EXPECT_EQ(list_->Text(4, 1), L"existing");

  // Row 1 is on-board, so Delete must leave it in place.
  list_->Select(1);
  Click(kDelete);
  EXPECT_EQ(list_->Rows(), 5) << "an on-board profile is not removed";
  list_->Select(3);
  Click(kDelete);
  ASSERT_EQ(list_->Rows(), 4);
  // The existing profile moves up to row 3 when fresh is removed.
  EXPECT_EQ(list_->Text(3, 1), L"existing");
  EXPECT_TRUE(FileExists(fresh)) << "removing a row leaves its file";

  Close(IDCANCEL);
  OpenDialog();
  // Cancel drops the rows added above, leaving only the three on-board rows.
  EXPECT_EQ(list_->Rows(), 3) << "added rows last as long as the dialog";
  EXPECT_FALSE(DialogApplyEnabled());
}

TEST_F(ProfileDialogTest, ACheckedFileIsRestoredIntoTheKeyboard) {
  // The factory key table read when the copy started, kept for comparison with what Apply writes.
  const std::vector<uint8_t> factoryMap = Image(Reports(driver_.WireLog()), false, kReadDefaultKeyMap, 512);
  const std::wstring changed =
      ProfileFile(L"changed.tvp", [](ProfileRecord& r) { EntryAt(r, 0, 0x1E).kind = kKindDisabled; });
  OpenDialog();
  ClickOpeningFileDialog(kLoad);
  ChooseFile(changed);
  // Row 3 is the loaded file.
  list_->Check(3, true);
  ASSERT_TRUE(Poll([&] { return list_->Checked(3) && !list_->Checked(0); }));
  // Cleared so the log holds only the traffic of this Apply.
  driver_.ClearWireLog();

  Click(kDialogApply);
  ASSERT_FALSE(DialogApplyEnabled()) << "Apply ran to its end";
  // The key tables written for all three on-board profiles, 512 bytes each.
  const std::vector<uint8_t> tables = Image(Reports(driver_.WireLog()), true, kWriteKeyMap, 3 * 512);
  EXPECT_EQ(std::count(tables.begin(), tables.end(), 0xEE), 0) << "all three on-board profiles were written";
  // The first 512 bytes, profile 1's table, must differ from the factory table.
  EXPECT_NE(std::vector<uint8_t>(tables.begin(), tables.begin() + 512), factoryMap) << "with the file's keys";
  EXPECT_EQ(KeyboardActiveProfile(), 0) << "the keyboard keeps its profile";
  // After the restore the check mark returns to the keyboard's active row.
  EXPECT_TRUE(list_->Checked(0)) << "the check mark shows the keyboard's profile again";
  EXPECT_FALSE(list_->Checked(3));
}

// A checked file the keyboard cannot hold is refused with one message; the
// keyboard is not touched, and the dialog stays as the user left it, so they
// can uncheck the file.
TEST_F(ProfileDialogTest, ACheckedFileThatDoesNotFitChangesNothing) {
  const std::vector<uint8_t> keyTables = driver_.KeyboardBytes("keymaps", 0, 3 * 512);
  // Snapshots of the keyboard's memory, compared afterwards to show nothing was written.
  const std::vector<uint8_t> macros = driver_.KeyboardBytes("macros", 0, 256);
  const std::wstring large = ProfileFile(L"large.tvp", GiveMacrosTooLargeForTheKeyboard);
  OpenDialog();
  ClickOpeningFileDialog(kLoad);
  ChooseFile(large);
  list_->Check(3, true);
  ASSERT_TRUE(Poll([&] { return list_->Checked(3) && !list_->Checked(0); }));
  driver_.ClearWireLog();

  // Posted because Apply refuses the file with a message box.
  PostMessageW(dialog_, WM_COMMAND, MAKEWPARAM(kDialogApply, BN_CLICKED), 0);
  // Exactly one message, which names the file and gives the needed and available byte counts.
  EXPECT_EQ(driver_.DismissMessages(*copy_, {dialog_}),
            std::vector<std::wstring>{RestoreRefusedText(large, "PROFILE_FILE_MACROS_TOO_LARGE",
                                                         {kTooLargeMacroBytes, kFactoryMacroCapacity})});
  EXPECT_TRUE(DialogApplyEnabled());
  EXPECT_TRUE(list_->Checked(3)) << "the file keeps its check mark";
  EXPECT_FALSE(list_->Checked(0));
  EXPECT_FALSE(IsWindowEnabled(GetDlgItem(window_, kMainApply))) << "nothing is pending in the main window";
  // No report was sent at all, not even a read.
  EXPECT_TRUE(SentCommands(Reports(driver_.WireLog())).empty()) << "the keyboard was not even read";
  EXPECT_EQ(driver_.KeyboardBytes("keymaps", 0, 3 * 512), keyTables);
  EXPECT_EQ(driver_.KeyboardBytes("macros", 0, 256), macros);

  // Checking row 0 again unchecks the file, and the second Apply has to go through.
  list_->Check(0, true);
  ASSERT_TRUE(Poll([&] { return list_->Checked(0) && !list_->Checked(3); }));
  Click(kDialogApply);
  EXPECT_FALSE(DialogApplyEnabled()) << "with the file unchecked, Apply goes through";
  EXPECT_EQ(KeyboardActiveProfile(), 0);
}

TEST_F(ProfileDialogTest, ItBlocksProfileSwitchesAndClosesWhenTheKeyboardGoes) {
  OpenDialog();
  // Switching profiles while the dialog is open brings up a message box instead.
  PostMessageW(window_, WM_COMMAND, MAKEWPARAM(kProfileButton2, BN_CLICKED), 0);
  HWND box = DialogOf(*copy_, {window_, dialog_});
  ASSERT_NE(box, nullptr);
  // The text key is used exactly as it is spelled.
  EXPECT_EQ(MessageText(box), LanguageText("PROFILE_SEELCT_PROMPT2"));
  PostMessageW(box, WM_COMMAND, IDOK, 0);
  ASSERT_TRUE(ProgramDriver::WaitVisible(box, false));
  // The refused switch leaves the keyboard on profile 0.
  EXPECT_EQ(KeyboardActiveProfile(), 0);

  driver_.Keyboard("unplug");  // returns once the keyboard has left
  const DWORD removed = GetTickCount();
  EXPECT_TRUE(ProgramDriver::WaitVisible(dialog_, false));
  // The delay is only printed, not checked.
  std::printf("the profile dialog closed %lu ms after the keyboard left\n", GetTickCount() - removed);
  // The keyboard is plugged back in.
  driver_.Keyboard("plug");
}

TEST_F(ProfileDialogTest, ExitClosesTheDialogAndEndsTheProgram) {
  OpenDialog();
  PostMessageW(window_, WM_COMMAND, MAKEWPARAM(kTrayExit, 0), 0);
  // The program must exit with code 0 within 15 seconds.
  EXPECT_EQ(copy_->Wait(15000), 0);
}

TEST(ProfileCaption, WithoutAKeyboardTheButtonShowsTheDefaultName) {
  // false starts with no simulated keyboard plugged in.
  ProgramDriver driver(false);
  Copy& copy = driver.Start();
  HWND window = driver.MainWindow(copy);
  ASSERT_NE(window, nullptr);
  HWND caption = GetDlgItem(window, kProfileName);
  // The caption and its tooltip fall back to the language's default profile name.
  EXPECT_TRUE(Poll([&] { return WindowText(caption) == LanguageText("DEFAULT_PROFILE_NAME"); }));
  std::wstring tip;
  EXPECT_TRUE(Poll([&] {
    tip = TooltipOf(copy.process, caption);
    return tip == LanguageText("PROFILE_TIP") + LanguageText("DEFAULT_PROFILE_NAME");
  })) << "the tooltip reads "
      << Utf8(tip);
}

}  // namespace
}  // namespace tavrel::test
