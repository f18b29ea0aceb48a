// The main window's commands end to end: Apply, OK, reset, Restore and Backup
// through the file dialogs, Help and the web buttons, the about box and the
// key tooltips, observed on the simulated keyboard's wire log as a user's
// keyboard would receive them.
#include <windows.h>
#include <commctrl.h>

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <functional>

#include "mainwnd/key_button_ids.h"
#include "model/key_codes.h"
#include "model/profile_record.h"
#include "model/text_format.h"
#include "profile/profile_file.h"
#include "res/resource.h"
#include "shell/win/win32_text.h"
#include "testkit/win/program_driver.h"
#include "testkit/win/program_probes.h"

namespace tavrel::test {
namespace {

// Control and command ids of the main window.
constexpr int kApply = IDC_APPLY, kReset = IDC_RESET, kHelp = IDC_HELP_BUTTON, kLogo = IDC_LOGO, kWeb1 = IDC_WEB_1,
              kWeb2 = IDC_WEB_2;
// The rate buttons are the first and third of the report-rate group; the reset test sets the
// third, then expects the reset to bring back the first.
constexpr int kProgressPicture = IDC_PROGRESS, kKeyA = IDC_KEY_A, kKeyB = IDC_KEY_B, kReportRate1 = IDC_REPORT_1,
              kReportRate3 = IDC_REPORT_3;
constexpr size_t kReportRateByte = 15;  // of profile 1's lighting record
constexpr int kAbout = ID_TRAY_ABOUT, kRestore = ID_FILE_RESTORE, kBackup = ID_FILE_BACKUP, kTrayExit = ID_TRAY_EXIT;
// Command bytes as SentCommands returns them from the wire log. A Restore's writes must start with
// kBegin, kWriteMacroArea, kWriteKeyMap, kEnd, in that order. kReadDefaultKeyMap picks out the
// factory table that SetUp reads.
constexpr uint8_t kWriteKeyMap = 8, kWriteMacroArea = 10, kBegin = 1, kEnd = 2, kReadDefaultKeyMap = 15;

// Reads a whole file as raw bytes, so a Backup can be compared byte for byte with the file that
// was restored. A file that cannot be opened yields an empty vector.
std::vector<uint8_t> FileBytes(const std::wstring& path) {
  std::ifstream in(std::filesystem::path(path), std::ios::binary);
  return std::vector<uint8_t>(std::istreambuf_iterator<char>(in), {});
}

// Each test gets a freshly started program with its window open. The factory key table is captured
// from the startup traffic, and a per-process temp folder holds the profile files the test writes.
class CommandsTest : public testing::Test {
 protected:
  // The factory map must be taken from the wire log before it is cleared. It is the 512-byte image
  // of the default-map reads the program made while starting up. The folder name carries the
  // process id, so parallel runs never share files.
  void SetUp() override {
    window_ = driver_.StartWithWindowOpen(copy_);
    ASSERT_NE(window_, nullptr) << "the keyboard's arrival opens the window";
    factoryMap_ = Image(Reports(driver_.WireLog()), false, kReadDefaultKeyMap, 512);
    driver_.ClearWireLog();
    wchar_t temp[MAX_PATH];
    GetTempPathW(MAX_PATH, temp);
    folder_ = std::wstring(temp) + L"tavrel-commands-" + std::to_wstring(GetCurrentProcessId()) + L"\\";
    CreateDirectoryW(folder_.c_str(), nullptr);
  }

  // Writes a profile file named `name` into the fixture's folder, after `change` has edited its
  // record, and returns its path. A name with a subfolder, such as "elsewhere\\x.tvp", lands below
  // folder_.
  std::wstring ProfileFile(const wchar_t* name, const std::function<void(ProfileRecord&)>& change) {
    return WriteChangedProfile(folder_, name, change);
  }

  // Posts instead of sending, so the call returns before the window acts on it. Callers then wait
  // with WaitUntilHandled, a dialog lookup or a poll. BN_CLICKED is also used for menu and tray
  // ids.
  void Command(int id) { PostMessageW(window_, WM_COMMAND, MAKEWPARAM(id, BN_CLICKED), 0); }

  // Answers the file dialog that a Restore or Backup opened with `path`.
  void ChooseFile(const std::wstring& path) { ASSERT_TRUE(driver_.ChooseFile(*copy_, path)) << "the file dialog"; }

  // Restores `path` and waits until the keyboard has taken the last key table.
  void Restore(const std::wstring& path) {
    Command(kRestore);
    ChooseFile(path);
    // The log is not cleared here, so a caller that wants only this upload's reports clears the
    // log before calling.
    ASSERT_TRUE(WaitForKeyboard());
  }

  // The lambda lets WaitForUpload fetch a fresh copy of the wire log on each poll, instead of
  // testing one snapshot.
  bool WaitForKeyboard() {
    return WaitForUpload([&] { return driver_.WireLog(); });
  }

  // Waits for the window to drain its queue first, so the effect of a command posted just before
  // is already on the Apply button.
  bool ApplyEnabled() {
    ProgramDriver::WaitUntilHandled(window_);
    return IsWindowEnabled(GetDlgItem(window_, kApply)) != FALSE;
  }

  // The written key tables are rebuilt from the write-key-map reports as three 512-byte tables in
  // a row. Bytes 0..511 are the first table, which is the one compared with factoryMap_.
  std::vector<uint8_t> KeyTablesWritten() { return Image(Reports(driver_.WireLog()), true, kWriteKeyMap, 3 * 512); }

  ProgramDriver driver_{true};
  Copy* copy_ = nullptr;
  HWND window_ = nullptr;
  std::vector<uint8_t> factoryMap_;
  std::wstring folder_;
};

// The progress picture must be hidden before Apply and hidden again afterwards. With nothing
// changed, Apply must put no command on the wire and must leave the Apply button disabled.
TEST_F(CommandsTest, ApplyWithoutChangesShowsProgressAndSendsNothing) {
  HWND picture = GetDlgItem(window_, kProgressPicture);
  EXPECT_FALSE(IsWindowVisible(picture));
  Command(kApply);
  ASSERT_TRUE(ProgramDriver::WaitUntilHandled(window_));
  EXPECT_TRUE(ProgramDriver::WaitVisible(picture, false)) << "the progress picture goes again";
  EXPECT_TRUE(SentCommands(Reports(driver_.WireLog())).empty());
  EXPECT_FALSE(ApplyEnabled());
}

TEST_F(CommandsTest, RestoreUploadsInOrderAndBackupRestoresTheSameKeyboard) {
  const std::wstring changed = ProfileFile(L"changed.tvp", [](ProfileRecord& r) {
    // Slot 0x1E of the first table becomes a single-key assignment, and slot 0x30 of the second is
    // disabled, so at least two tables differ from a plain record.
    EntryAt(r, 0, 0x1E) = {kKindSingleKey, 0, kKeyRightCtrl, 0, 0};
    EntryAt(r, 1, 0x30).kind = kKindDisabled;
  });
  Restore(changed);
  const std::vector<uint8_t> commands = SentCommands(Reports(driver_.WireLog()));
  // Only the first four commands are checked, because a read-back may follow the writes.
  ASSERT_GE(commands.size(), 4u);
  EXPECT_EQ(std::vector<uint8_t>(commands.begin(), commands.begin() + 4),
            (std::vector<uint8_t>{kBegin, kWriteMacroArea, kWriteKeyMap, kEnd}))
      << "the upload's writes, in order (a read-back may follow)";
  const std::vector<uint8_t> tables = KeyTablesWritten();
  EXPECT_EQ(std::count(tables.begin(), tables.end(), 0xEE), 0) << "all three key tables were written";
  // Only the first table is compared with the factory map, since factoryMap_ holds 512 bytes.
  EXPECT_NE(std::vector<uint8_t>(tables.begin(), tables.begin() + 512), factoryMap_);
  EXPECT_FALSE(ApplyEnabled()) << "the keyboard holds what the window shows";
  ASSERT_TRUE(ProgramDriver::SaveScreenshot(window_, ProgramDriver::BinFolder() + L"..\\screenshot-restored.png"));

  // The old file is deleted first, so the existence poll below can only pass on a file that this
  // Backup wrote.
  const std::wstring backup = folder_ + L"backup.tvp";
  DeleteFileW(backup.c_str());
  Command(kBackup);
  ChooseFile(backup);
  ASSERT_TRUE(Poll([&] { return GetFileAttributesW(backup.c_str()) != INVALID_FILE_ATTRIBUTES; }));

  // A plain profile is restored in between, so the window no longer holds the backed-up record.
  // The log is then cleared, so KeyTablesWritten sees only the backup's upload.
  Restore(ProfileFile(L"plain.tvp", [](ProfileRecord&) {}));
  driver_.ClearWireLog();
  Restore(backup);
  EXPECT_EQ(KeyTablesWritten(), tables) << "the backup brings back the same key tables";
}

// One message says which file was refused and why; the record, the keyboard
// and the Apply button stay as they were.
TEST_F(CommandsTest, RestoreRefusesBadFilesSayingWhyAndKeepsTheRecord) {
  // A changed record is restored first. After the refusals, a Backup must reproduce this exact
  // file, which shows that no refused file touched the record.
  const std::wstring changed =
      ProfileFile(L"changed.tvp", [](ProfileRecord& r) { EntryAt(r, 2, 0x1E).kind = kKindDisabled; });
  Restore(changed);
  driver_.ClearWireLog();

  // Not a profile file at all.
  const std::wstring junk = folder_ + L"junk.tvp";
  // Forty thousand 'x' bytes, with no profile structure at all.
  std::ofstream(std::filesystem::path(junk), std::ios::binary) << std::string(40000, 'x');
  // A header that passes the check but promises a macro the file does not hold.
  ProfileRecord record;
  // The header comes from a default record. Only kHeaderAreaSize bytes of it are written, so
  // everything after the header is missing from the file.
  BuildDefaultRecord(record);
  FillFileHeader(*record.header, 1, 0, record.header->file.flag);
  const std::wstring cut = folder_ + L"cut.tvp";
  std::ofstream(std::filesystem::path(cut), std::ios::binary)
      .write(reinterpret_cast<const char*>(record.header.get()), kHeaderAreaSize);
  // A sound file whose macros the keyboard cannot hold.
  const std::wstring large = ProfileFile(L"large.tvp", GiveMacrosTooLargeForTheKeyboard);
  // Each bad file is paired with the exact message text that its refusal must show, the file's
  // name included.
  struct Case {
    std::wstring path;
    std::wstring message;
  } cases[] = {
      {junk, RestoreRefusedText(junk, "PROFILE_FILE_BAD_MARKER")},
      {cut, RestoreRefusedText(cut, "PROFILE_FILE_CUT_IN_MACROS")},
      {large, RestoreRefusedText(large, "PROFILE_FILE_MACROS_TOO_LARGE", {kTooLargeMacroBytes, kFactoryMacroCapacity})},
  };
  // DismissMessages returns every message the program showed, so this test also fails when a
  // refusal shows a second message or none at all.
  for (const Case& c : cases) {
    Command(kRestore);
    ChooseFile(c.path);
    EXPECT_EQ(driver_.DismissMessages(*copy_), std::vector<std::wstring>{c.message});
  }
  // The log was cleared after the first Restore, so any command from the three refused attempts
  // would show up here.
  EXPECT_TRUE(SentCommands(Reports(driver_.WireLog())).empty()) << "the keyboard was left alone";
  EXPECT_FALSE(ApplyEnabled()) << "nothing is pending";

  // The record is still the one restored before: its backup is that file again.
  const std::wstring backup = folder_ + L"after.tvp";
  DeleteFileW(backup.c_str());
  Command(kBackup);
  ChooseFile(backup);
  ASSERT_TRUE(Poll([&] { return GetFileAttributesW(backup.c_str()) != INVALID_FILE_ATTRIBUTES; }));
  EXPECT_EQ(FileBytes(backup), FileBytes(changed));
}

// Points the user's Documents folder elsewhere while it lives.
class DocumentsFolder {
 public:
  // Saves the current "Personal" value unexpanded (RRF_NOEXPAND), together with its type, so the
  // destructor can write it back unchanged. When no value existed, the destructor deletes the one
  // this object wrote.
  explicit DocumentsFolder(const std::wstring& folder) {
    CreateDirectoryW(folder.c_str(), nullptr);
    DWORD bytes = sizeof saved_;
    had_ = RegGetValueW(HKEY_CURRENT_USER, kKey, kValue, RRF_RT_REG_SZ | RRF_RT_REG_EXPAND_SZ | RRF_NOEXPAND, &type_,
                        saved_, &bytes) == ERROR_SUCCESS;
    // The new folder is stored as REG_EXPAND_SZ, the type a Documents entry is read as.
    Set(REG_EXPAND_SZ, folder.c_str());
  }
  ~DocumentsFolder() {
    if (had_) {
      Set(type_, saved_);
    } else {
      RegDeleteKeyValueW(HKEY_CURRENT_USER, kKey, kValue);
    }
  }

 private:
  static constexpr wchar_t kKey[] = L"Software\\Microsoft\\Windows\\CurrentVersion\\Explorer\\User Shell Folders";
  static constexpr wchar_t kValue[] = L"Personal";
  // The size passed to the registry is in bytes and counts the terminating null. For "C:\\D\\"
  // that is (5 + 1) * 2 = 12 bytes.
  void Set(DWORD type, const wchar_t* folder) {
    RegSetKeyValueW(HKEY_CURRENT_USER, kKey, kValue, type, folder,
                    static_cast<DWORD>((wcslen(folder) + 1) * sizeof(wchar_t)));
  }
  // saved_ holds the original value with its environment variables unexpanded; type_ and had_
  // decide how the destructor restores it.
  wchar_t saved_[MAX_PATH] = {};
  DWORD type_ = REG_EXPAND_SZ;
  bool had_ = false;
};

// A bare file name in Backup's or Restore's dialog is a file in the folder the
// dialog opened in: the user's Documents at first, then where the last file went,
// also after a restart.
TEST_F(CommandsTest, BackupAndRestoreOpenInDocumentsThenInTheLastFolderUsed) {
  // It is constructed before any Backup, so the program finds Documents redirected. As a const
  // local it lives to the end of the test, restart included, and restores the registry on exit.
  const DocumentsFolder documents(folder_ + L"Documents\\");
  const std::wstring elsewhere = folder_ + L"elsewhere\\";
  CreateDirectoryW(elsewhere.c_str(), nullptr);
  // What an earlier test chose is no user's last folder here.
  RegDeleteKeyValueW(HKEY_CURRENT_USER, L"Software\\Tavrel_Quorel\\Tavrel\\PROFILES", L"BackupFolder");
  // The file dialogs' own memory of the folders each program used is the
  // system's to keep or not: the program keeps its own.
  const auto forgetSystemMemory = [] {
    // Deletes the file dialogs' stored folder history, so any folder a dialog opens in must come
    // from what the program itself saved.
    RegDeleteTreeW(HKEY_CURRENT_USER, L"Software\\Microsoft\\Windows\\CurrentVersion\\Explorer\\ComDlg32");
  };
  const auto exists = [](const std::wstring& path) {
    return Poll([&] { return GetFileAttributesW(path.c_str()) != INVALID_FILE_ATTRIBUTES; });
  };

  forgetSystemMemory();
  Command(kBackup);
  // A bare file name resolves in the folder the dialog opened in, which here is the redirected
  // Documents folder.
  ChooseFile(L"first.tvp");
  EXPECT_TRUE(exists(folder_ + L"Documents\\first.tvp")) << "the first backup goes to Documents";
  Command(kBackup);
  ChooseFile(elsewhere + L"second.tvp");
  ASSERT_TRUE(exists(elsewhere + L"second.tvp"));
  forgetSystemMemory();
  Command(kBackup);
  ChooseFile(L"third.tvp");
  EXPECT_TRUE(exists(elsewhere + L"third.tvp")) << "the next one goes where the last one went";

  ProfileFile(L"elsewhere\\changed.tvp", [](ProfileRecord& r) { EntryAt(r, 0, 0x1E).kind = kKindDisabled; });
  // Exits through the tray command and requires exit code 0 within 15 seconds before the program
  // is started again.
  Command(kTrayExit);
  ASSERT_EQ(copy_->Wait(15000), 0);
  forgetSystemMemory();
  // StartWithWindowOpen updates copy_ to the new process, so both window_ and copy_ refer to the
  // restarted program.
  window_ = driver_.StartWithWindowOpen(copy_);
  ASSERT_NE(window_, nullptr);
  driver_.ClearWireLog();
  // The bare name only finds the changed file if Restore opens in elsewhere\. A key table that
  // differs from the factory map below is the proof.
  Restore(L"changed.tvp");
  const std::vector<uint8_t> tables = KeyTablesWritten();
  EXPECT_NE(std::vector<uint8_t>(tables.begin(), tables.begin() + 512), factoryMap_)
      << "after a restart Restore opens there too";
}

TEST_F(CommandsTest, ARefusedRestoreStaysModifiedAndOkAppliesAndHides) {
  const std::wstring changed =
      ProfileFile(L"changed.tvp", [](ProfileRecord& r) { EntryAt(r, 0, 0x1E).kind = kKindDisabled; });
  // The simulated keyboard is set to refuse writes, so the Restore's upload fails while the window
  // keeps the restored record.
  driver_.Keyboard("fault refuse");
  Command(kRestore);
  ChooseFile(changed);
  const std::vector<std::wstring> messages = driver_.DismissMessages(*copy_);
  ASSERT_FALSE(messages.empty());
  // rfind with position 0 tests for a prefix: the last message must begin with the
  // MAIN_APPLY_FAILED text.
  EXPECT_EQ(messages.back().rfind(LanguageText("MAIN_APPLY_FAILED"), 0), 0u) << "the user is told what failed";
  EXPECT_TRUE(ApplyEnabled()) << "the changes are still to be applied";

  // With the fault cleared and the log emptied, the upload that OK triggers is the only one
  // KeyTablesWritten sees.
  driver_.Keyboard("fault clear");
  driver_.ClearWireLog();
  Command(IDOK);
  EXPECT_TRUE(ProgramDriver::WaitVisible(window_, false)) << "OK hides the window";
  EXPECT_TRUE(WaitForKeyboard()) << "OK applied first";
  const std::vector<uint8_t> tables = KeyTablesWritten();
  EXPECT_NE(std::vector<uint8_t>(tables.begin(), tables.begin() + 512), factoryMap_);
  EXPECT_FALSE(ApplyEnabled());
  EXPECT_TRUE(copy_->Running());
}

// The keyboard leaves in the middle of an Apply: the window's changes survive
// its next arrival, the user learns the keyboard differs, and Apply writes them.
TEST_F(CommandsTest, AnApplyCutShortByAnUnplugSurvivesTheArrival) {
  // Disables seven consecutive slots starting at 0x10, 0x1E and 0x2C in the first table. The
  // reset's write back to the defaults then has real content to send.
  Restore(ProfileFile(L"disabled.tvp", [](ProfileRecord& r) {  // seven letters of each row
    for (int first : {0x10, 0x1E, 0x2C}) {
      for (int slot = first; slot < first + 7; ++slot) EntryAt(r, 0, slot).kind = kKindDisabled;
    }
  }));
  ASSERT_TRUE(ProgramDriver::WaitUntilHandled(window_));
  driver_.Keyboard("fault unplug-after 6");  // within the key table's write
  // Reset, answered Yes, is the Apply that gets cut short: the keyboard leaves partway through
  // writing the key table.
  Command(kReset);
  HWND question = driver_.MessageBoxOf(*copy_);
  ASSERT_NE(question, nullptr);
  ASSERT_TRUE(ProgramDriver::WaitUntilHandled(question));
  ASSERT_EQ(MessageText(question), LanguageText("MAIN_PROMPT_DEFAULT"));
  PostMessageW(question, WM_COMMAND, IDYES, 0);
  ASSERT_TRUE(ProgramDriver::WaitVisible(question, false));
  const std::vector<std::wstring> failed = driver_.DismissMessages(*copy_);
  // The simulated keyboard's status reports "present 0" once it has left. The text is also
  // printed, to diagnose a failure.
  EXPECT_NE(driver_.Keyboard("status").find("present 0"), std::string::npos) << driver_.Keyboard("status");
  ASSERT_FALSE(failed.empty());
  EXPECT_NE(failed.front().find(LanguageText("MAIN_APPLY_CHANGES_KEPT")), std::wstring::npos) << Utf8(failed.front());

  driver_.Keyboard("fault clear");
  // After the keyboard is plugged back in, the tray icon must turn to the connected one. Then
  // exactly one message must say that the pending changes were kept.
  driver_.Keyboard("plug");
  ASSERT_TRUE(ProgramDriver::WaitForTrayIcon(IDI_CONNECTED));
  EXPECT_EQ(driver_.DismissMessages(*copy_), std::vector<std::wstring>{LanguageText("PROFILE_PENDING_KEPT")});
  EXPECT_TRUE(ApplyEnabled()) << "the changes are still there to apply";
  driver_.ClearWireLog();
  Command(kApply);
  ASSERT_TRUE(WaitForKeyboard());
  EXPECT_FALSE(ApplyEnabled());
  // The first 378 bytes of the keymaps stored in the simulated keyboard must equal the start of
  // the factory map, so the whole reset arrived this time.
  EXPECT_EQ(driver_.KeyboardBytes("keymaps", 0, 378),
            std::vector<uint8_t>(factoryMap_.begin(), factoryMap_.begin() + 378))
      << "the defaults, all of them";
}

TEST_F(CommandsTest, ResetAsksAndOnYesTheKeyboardGetsItsFactoryMap) {
  Restore(ProfileFile(L"changed.tvp", [](ProfileRecord& r) {
    for (int slot : {0x1E, 0x30, 0x2E}) EntryAt(r, 0, slot).kind = kKindDisabled;
  }));
  driver_.ClearWireLog();

  Command(kReset);
  HWND question = driver_.MessageBoxOf(*copy_);
  ASSERT_NE(question, nullptr);
  EXPECT_EQ(MessageText(question), LanguageText("MAIN_PROMPT_DEFAULT"));
  // No must be the default push button, so Enter on the question never resets by accident.
  EXPECT_TRUE(GetWindowLongW(GetDlgItem(question, IDNO), GWL_STYLE) & BS_DEFPUSHBUTTON) << "No is the default";
  PostMessageW(question, WM_COMMAND, IDNO, 0);
  ASSERT_TRUE(ProgramDriver::WaitVisible(question, false));
  ASSERT_TRUE(ProgramDriver::WaitUntilHandled(window_));
  // The log was cleared after the Restore, so a No that sent anything would show up here.
  EXPECT_TRUE(SentCommands(Reports(driver_.WireLog())).empty()) << "No changes nothing";

  // The keyboard reports at another rate before the reset.
  ASSERT_TRUE(ProgramDriver::SendCommand(window_, kReportRate3));
  // The third rate button stores 2 in the lighting byte; after the reset the first button's value
  // 0 is expected.
  ASSERT_TRUE(Poll([&] { return driver_.KeyboardBytes("lighting", kReportRateByte, 1) == std::vector<uint8_t>{2}; }));
  driver_.ClearWireLog();

  Command(kReset);
  question = driver_.MessageBoxOf(*copy_);
  ASSERT_NE(question, nullptr);
  PostMessageW(question, WM_COMMAND, IDYES, 0);
  ASSERT_TRUE(WaitForKeyboard());
  const std::vector<uint8_t> tables = KeyTablesWritten();
  EXPECT_EQ(std::vector<uint8_t>(tables.begin(), tables.begin() + 512), factoryMap_);
  EXPECT_FALSE(ApplyEnabled());
  // The first rate is shown, and the keyboard uses it.
  EXPECT_TRUE(LooksSelected(GetDlgItem(window_, kReportRate1)));
  EXPECT_EQ(driver_.KeyboardBytes("lighting", kReportRateByte, 1), std::vector<uint8_t>{0});
}

// The key-up lParam 0xC0000001 sets the repeat count to 1 and the previous-state and transition
// bits. Neither key may close the window or send anything.
TEST_F(CommandsTest, EnterAndEscapeLeaveTheWindowOpen) {
  for (WPARAM key : {VK_RETURN, VK_ESCAPE}) {
    PostMessageW(window_, WM_KEYDOWN, key, 0);
    PostMessageW(window_, WM_KEYUP, key, 0xC0000001);
  }
  ASSERT_TRUE(ProgramDriver::WaitUntilHandled(window_));
  EXPECT_TRUE(IsWindowVisible(window_));
  EXPECT_TRUE(SentCommands(Reports(driver_.WireLog())).empty());
}

// The shell's "open" goes to a recorder instead of a browser.
class ShellOpenRecorder {
 public:
  // Points the open command of htmlfile, http and https at open_recorder.exe, passing it the
  // record path and the target (%1). The old record is deleted, so line counts start from zero.
  explicit ShellOpenRecorder(const std::wstring& record) : record_(record) {
    DeleteFileW(record_.c_str());
    const std::wstring command =
        L"\"" + ProgramDriver::BinFolder() + L"open_recorder.exe\" \"" + record_ + L"\" \"%1\"";
    for (const wchar_t* type : {L"htmlfile", L"http", L"https"}) {
      const std::wstring key = std::wstring(type) + L"\\shell\\open\\command";
      RegSetKeyValueW(HKEY_CLASSES_ROOT, key.c_str(), nullptr, REG_SZ, command.c_str(),
                      static_cast<DWORD>((command.size() + 1) * sizeof(wchar_t)));
    }
  }
  // Waits for `count` opens; the lines recorded.
  std::vector<std::string> Lines(size_t count) {
    // The record is reread in full on each poll. When the poll times out, the lines read last are
    // still returned, so the caller's size assert reports how many opens happened.
    std::vector<std::string> lines;
    Poll([&] {
      lines.clear();
      std::ifstream in{std::filesystem::path(record_)};
      for (std::string line; std::getline(in, line);) lines.push_back(line);
      return lines.size() >= count;
    });
    return lines;
  }

 private:
  std::wstring record_;
};

TEST_F(CommandsTest, HelpAndTheWebButtonsOpenTheirTargets) {
  ShellOpenRecorder recorder(folder_ + L"opened.txt");
  const std::wstring skin = ProgramDriver::BinFolder() + L"Skins\\Main.ini";
  // Reads a link from the SCREEN section of the skin's Main.ini, with an empty default, as UTF-8
  // for matching against the recorded lines.
  auto address = [&](const wchar_t* key) {
    wchar_t value[512] = {};
    GetPrivateProfileStringW(L"SCREEN", key, L"", value, 512, skin.c_str());
    return Utf8(value);
  };
  Command(kHelp);
  // Each step waits for the count to grow by one, so line i belongs to the i-th command in order.
  ASSERT_EQ(recorder.Lines(1).size(), 1u) << "Help opened something";
  PostMessageW(window_, WM_KEYDOWN, VK_F1, 0);
  ASSERT_EQ(recorder.Lines(2).size(), 2u) << "F1 opened something";
  Command(kLogo);
  ASSERT_EQ(recorder.Lines(3).size(), 3u);
  Command(kWeb1);
  ASSERT_EQ(recorder.Lines(4).size(), 4u);
  Command(kWeb2);
  const std::vector<std::string> lines = recorder.Lines(5);
  ASSERT_EQ(lines.size(), 5u);
  // Help and F1 must both open the manual's index.html.
  for (int i : {0, 1}) EXPECT_NE(lines[i].find("index.html"), std::string::npos) << lines[i];
  EXPECT_NE(lines[2].find(address(L"Link")), std::wstring::npos) << lines[2];
  EXPECT_NE(lines[3].find(address(L"Facebook_Link")), std::wstring::npos) << lines[3];
  EXPECT_NE(lines[4].find(address(L"Twitter_Link")), std::wstring::npos) << lines[4];
  EXPECT_TRUE(IsWindowVisible(window_));
}

// The language menu of the menu button, driven with keys inside the menu as
// a user would: Portuguese and back to English, each applied at once,
// stored, and followed by Help.
class LanguageMenuTest : public CommandsTest {
 protected:
  DWORD StoredLanguage() const { return stored_.Get(); }
  // Opens the menu, goes to its last item (the language submenu), opens it,
  // takes a screenshot and picks its item `item` (0 English, 1 Portuguese).
  void PickLanguage(int item, const std::wstring& screenshot) {
    // VK_UP on the freshly opened menu moves to its last item, and VK_RIGHT opens that submenu.
    Command(kMenu);
    HWND menu = driver_.PopupMenuOf(*copy_);
    ASSERT_NE(menu, nullptr) << "the menu button opens its menu";
    for (WPARAM key : {VK_UP, VK_RIGHT}) PostMessageW(menu, WM_KEYDOWN, key, 0);
    HWND languages = nullptr;
    ASSERT_TRUE(Poll([&] {
      // The submenu is found as whichever of the process's two #32768 windows is not the top menu.
      const std::vector<HWND> menus = ProgramDriver::WindowsOf(copy_->process.dwProcessId, L"#32768", true);
      if (menus.size() < 2) return false;
      languages = menus.front() == menu ? menus.back() : menus.front();
      return true;
    })) << "the language submenu opens";
    ProgramDriver::WaitUntilHandled(window_);
    EXPECT_TRUE(ProgramDriver::SaveScreenshot(languages, screenshot));
    // The submenu opens with its first item selected.
    for (int down = 0; down < item; ++down) PostMessageW(languages, WM_KEYDOWN, VK_DOWN, 0);
    PostMessageW(languages, WM_KEYDOWN, VK_RETURN, 0);
    // The top menu hiding shows that the menu loop ended and that the pick was delivered.
    ASSERT_TRUE(ProgramDriver::WaitVisible(menu, false));
    ASSERT_TRUE(ProgramDriver::WaitUntilHandled(window_));
  }
  std::wstring TextOf(HWND window) const {
    wchar_t text[260] = L"";
    GetWindowTextW(window, text, 260);
    return text;
  }
  // Checks three texts against the given language file, then the stored choice that the next start
  // reads.
  void ExpectLanguage(const wchar_t* file, DWORD id) {
    EXPECT_EQ(TextOf(window_), LanguageText("MAIN_CAPTION", file)) << "the window title";
    EXPECT_EQ(TextOf(GetDlgItem(window_, kApply)), LanguageText("PROFILE_APPLY", file)) << "the Apply button";
    EXPECT_EQ(TextOf(GetDlgItem(window_, IDC_PROFILE_1)), LanguageText("PROFILE_1", file));
    EXPECT_EQ(StoredLanguage(), id) << "the choice is kept for the next start";
  }

  static constexpr int kMenu = IDC_MENU, kEnglish = ID_LANGUAGE_ENGLISH;
  StoredLanguageChoice stored_;
};

TEST_F(LanguageMenuTest, PortugueseAndBackToEnglishAtOnceAndHelpFollows) {
  // The two language files must differ in the caption, otherwise a switch between them could not
  // be observed.
  ASSERT_NE(LanguageText("MAIN_CAPTION", L"Lang0416.ini"), LanguageText("MAIN_CAPTION"));
  ShellOpenRecorder recorder(folder_ + L"opened.txt");
  const std::wstring shots = ProgramDriver::BinFolder() + L"..\\";
  Command(kEnglish);  // whatever an earlier run left stored
  ASSERT_TRUE(ProgramDriver::WaitUntilHandled(window_));
  // 1033 is 0x409, the hex in the file name Lang0409.ini; likewise 1046 is 0x416 for Lang0416.ini.
  ExpectLanguage(L"Lang0409.ini", 1033);

  PickLanguage(1, shots + L"screenshot-language-menu-en.png");
  ExpectLanguage(L"Lang0416.ini", 1046);
  EXPECT_TRUE(ProgramDriver::SaveScreenshot(window_, shots + L"screenshot-main-pt.png"));
  Command(kHelp);
  std::vector<std::string> opened = recorder.Lines(1);
  ASSERT_EQ(opened.size(), 1u);
  EXPECT_NE(opened[0].find("index.html\" in "), std::string::npos) << opened[0];
  // After the switch, Help must open the manual below the Help0416 folder; the English case below
  // must not.
  EXPECT_NE(opened[0].find("\\Help0416"), std::string::npos) << "the Portuguese manual: " << opened[0];

  PickLanguage(0, shots + L"screenshot-language-menu-pt.png");
  ExpectLanguage(L"Lang0409.ini", 1033);
  EXPECT_TRUE(ProgramDriver::SaveScreenshot(window_, shots + L"screenshot-main-en.png"));
  PostMessageW(window_, WM_KEYDOWN, VK_F1, 0);
  opened = recorder.Lines(2);
  ASSERT_EQ(opened.size(), 2u);
  EXPECT_NE(opened[1].find("\\Help"), std::string::npos) << opened[1];
  EXPECT_EQ(opened[1].find("Help0416"), std::string::npos) << "the English manual: " << opened[1];
}

TEST_F(CommandsTest, OneAboutBoxAtATime) {
  // Two About commands are posted back to back; the second must not open a second box.
  Command(kAbout);
  Command(kAbout);
  ASSERT_TRUE(ProgramDriver::WaitUntilHandled(window_));
  HWND about = driver_.MessageBoxOf(*copy_);
  ASSERT_NE(about, nullptr);
  wchar_t title[256] = {};
  GetWindowTextW(about, title, 256);
  EXPECT_EQ(std::wstring(title), LanguageText("LANG_ABOUT_TITLE"));
  const std::vector<HWND> boxes = ProgramDriver::WindowsOf(copy_->process.dwProcessId, L"#32770", true);
  EXPECT_EQ(boxes.size(), 2u) << "the main window and one about box";
  // The version the file's properties show, from its version resource.
  const std::wstring program = ProgramDriver::BinFolder() + L"Tavrel.exe";
  // Reads the version resource of Tavrel.exe. The size call returns 0 on failure, which leaves
  // `data` empty and fails the assert below.
  std::vector<BYTE> data(GetFileVersionInfoSizeW(program.c_str(), nullptr));
  VS_FIXEDFILEINFO* info = nullptr;
  UINT length = 0;
  ASSERT_TRUE(!data.empty() && GetFileVersionInfoW(program.c_str(), 0, static_cast<DWORD>(data.size()), data.data()) &&
              VerQueryValueW(data.data(), L"\\", reinterpret_cast<void**>(&info), &length));
  wchar_t version[32] = {};
  // The major and minor parts come from dwFileVersionMS and the third from the high word of
  // dwFileVersionLS; the fourth part is not shown. For example MS 0x00020003 and LS 0x00040000
  // give "2.3.4".
  swprintf(version, 32, L"%u.%u.%u", HIWORD(info->dwFileVersionMS), LOWORD(info->dwFileVersionMS),
           HIWORD(info->dwFileVersionLS));
  wchar_t shown[256] = {};
  GetDlgItemTextW(about, IDC_ABOUT_VERSION, shown, 256);
  // The shown text must be exactly the ABOUT_VERSION template filled in with the version through
  // FormatText.
  EXPECT_EQ(std::wstring(shown), ToWide(FormatText(ToU16(LanguageText("ABOUT_VERSION")), ToU16(version))));
  EXPECT_NE(std::wstring(shown).find(version), std::wstring::npos) << "the about box names the version";
  EXPECT_TRUE(ProgramDriver::WaitUntilHandled(about));
  EXPECT_TRUE(ProgramDriver::SaveScreenshot(about, ProgramDriver::BinFolder() + L"..\\screenshot-about.png"));
  PostMessageW(about, WM_COMMAND, IDOK, 0);
  EXPECT_TRUE(ProgramDriver::WaitVisible(about, false));
}

TEST_F(CommandsTest, AKeysTooltipNamesItsAssignment) {
  Restore(ProfileFile(L"changed.tvp", [](ProfileRecord& r) {
    EntryAt(r, 0, 0x1E) = {kKindSingleKey, 0, kKeyRightCtrl, 0, 0};
  }));
  ASSERT_TRUE(ProgramDriver::WaitUntilHandled(window_));
  // Tooltips are read from the program's process after the restore has been handled, so the
  // tooltip of key A reflects the new assignment.
  const std::wstring assigned = TooltipOf(copy_->process, GetDlgItem(window_, kKeyA));
  const std::wstring plain = TooltipOf(copy_->process, GetDlgItem(window_, kKeyB));
  EXPECT_EQ(plain, L"B") << "an unassigned key shows its name alone";
  // The tooltip must begin with the key's name, then the set and single-key prompts, and end with
  // ')'. The assigned key's own name in between is not checked.
  EXPECT_EQ(assigned.rfind(L"A" + LanguageText("KEY_PROMPT_SET") + LanguageText("KEY_PROMPT_SINGLE"), 0), 0u)
      << assigned;
  EXPECT_EQ(assigned.back(), L')') << assigned;
}

}  // namespace
}  // namespace tavrel::test
