// The installer and the portable zip as a user meets them: the silent install
// and what it puts in place, the program started from its installed folder,
// an install over a running copy, the silent removal, the installer's first
// page in the system's language, and the zip's program folder. The test list
// runs this program in a Wine prefix of its own (see CMakeLists.txt): the
// machine starts without the program, and each test leaves it so.
#include <windows.h>
#include <commctrl.h>
#include <shlobj.h>
#include <tlhelp32.h>

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "res/resource.h"
#include "shell/win/win32_handles.h"
#include "tavrel_version.h"
#include "testkit/win/program_driver.h"
#include "testkit/win/program_probes.h"
#include "testkit/win/start_process.h"

namespace tavrel::test {
namespace {

namespace fs = std::filesystem;

const std::wstring kVersion = L"" TAVREL_VERSION_TEXT;
const std::wstring kProduct = L"" TAVREL_PRODUCT_NAME;
const std::wstring kPublisher = L"" TAVREL_PUBLISHER;
constexpr wchar_t kUninstallKey[] = L"Software\\Microsoft\\Windows\\CurrentVersion\\Uninstall\\Tavrel";
constexpr wchar_t kRunKey[] = L"Software\\Microsoft\\Windows\\CurrentVersion\\Run";
constexpr wchar_t kSettingsKey[] = L"Software\\RW2270_LK118";
constexpr DWORD kSetupTimeoutMs = 60000;
// The uninstaller goes on from a copy of itself after its first process ended.
constexpr DWORD kRemovalTimeoutMs = 30000;

std::wstring Quoted(const std::wstring& path) { return L"\"" + path + L"\""; }

std::wstring KnownFolder(int csidl) {
  wchar_t path[MAX_PATH] = L"";
  SHGetFolderPathW(nullptr, csidl, nullptr, SHGFP_TYPE_CURRENT, path);
  return path;
}

std::wstring InstallFolder() { return KnownFolder(CSIDL_PROGRAM_FILES) + L"\\Tavrel"; }
std::wstring ShortcutPath(const std::wstring& product = kProduct) {
  return KnownFolder(CSIDL_COMMON_PROGRAMS) + L"\\" + product + L".lnk";
}
// Where the build puts the installer, and where the CTest fixture unpacks the zip.
std::wstring SetupPath() { return ProgramDriver::BinFolder() + L"..\\dist\\Tavrel-" + kVersion + L"-setup.exe"; }
std::wstring PortableFolder() { return ProgramDriver::BinFolder() + L"..\\tests\\install\\portable\\Tavrel"; }

// The installer's own pages speak the system's language when it is Brazilian
// Portuguese and English otherwise. The test list runs the Portuguese cases
// again with LC_ALL=pt_BR.UTF-8, from which Wine's programs take their system
// language; each case skips on the other's system.
bool OnABrazilianSystem() {
  return GetUserDefaultUILanguage() == MAKELANGID(LANG_PORTUGUESE, SUBLANG_PORTUGUESE_BRAZILIAN);
}

// The product's name as the program itself gives it in the system's language:
// its window title in the language file it ships.
std::wstring ProductInTheSystemsLanguage() {
  wchar_t name[260] = L"";
  const std::wstring file = PortableFolder() + (OnABrazilianSystem() ? L"\\Lang0416.ini" : L"\\Lang0409.ini");
  GetPrivateProfileStringW(L"TEXT", L"MAIN_CAPTION", L"", name, 260, file.c_str());
  return name;
}
bool Exists(const std::wstring& path) { return GetFileAttributesW(path.c_str()) != INVALID_FILE_ATTRIBUTES; }

std::string FileText(const std::wstring& path) {
  std::ifstream in(fs::path(path), std::ios::binary);
  return std::string(std::istreambuf_iterator<char>(in), {});
}

void WriteText(const std::wstring& path, const std::string& text) {
  std::ofstream(fs::path(path), std::ios::binary | std::ios::trunc) << text;
}

// Every file under the folder, relative to it, sorted; none when it is gone.
std::vector<std::wstring> FilesUnder(const std::wstring& folder) {
  std::vector<std::wstring> files;
  std::error_code error;
  for (fs::recursive_directory_iterator it(fs::path(folder), error), end; !error && it != end; it.increment(error)) {
    if (it->is_regular_file()) files.push_back(it->path().lexically_relative(folder).wstring());
  }
  std::sort(files.begin(), files.end());
  return files;
}

uintmax_t BytesUnder(const std::wstring& folder) {
  uintmax_t bytes = 0;
  for (const std::wstring& file : FilesUnder(folder)) bytes += fs::file_size(fs::path(folder) / file);
  return bytes;
}

std::optional<std::wstring> RegText(HKEY root, const wchar_t* key, const wchar_t* name) {
  wchar_t value[1024];
  DWORD size = sizeof value;
  if (RegGetValueW(root, key, name, RRF_RT_REG_SZ, nullptr, value, &size) != ERROR_SUCCESS) return std::nullopt;
  return std::wstring(value);
}

std::optional<DWORD> RegNumber(HKEY root, const wchar_t* key, const wchar_t* name) {
  DWORD value = 0;
  DWORD size = sizeof value;
  if (RegGetValueW(root, key, name, RRF_RT_REG_DWORD, nullptr, &value, &size) != ERROR_SUCCESS) return std::nullopt;
  return value;
}

bool KeyExists(HKEY root, const wchar_t* key) {
  RegistryKey opened;
  return RegOpenKeyExW(root, key, 0, KEY_READ, opened.Receive()) == ERROR_SUCCESS;
}

// What a shortcut starts: its program, arguments and working folder; empty
// when the shortcut cannot be read.
struct Shortcut {
  std::wstring program, arguments, folder;
};

Shortcut ReadShortcut(const std::wstring& link) {
  CoInitialize(nullptr);
  Shortcut read;
  IShellLinkW* shortcut = nullptr;
  if (SUCCEEDED(CoCreateInstance(CLSID_ShellLink, nullptr, CLSCTX_INPROC_SERVER, IID_IShellLinkW,
                                 reinterpret_cast<void**>(&shortcut)))) {
    IPersistFile* file = nullptr;
    if (SUCCEEDED(shortcut->QueryInterface(IID_IPersistFile, reinterpret_cast<void**>(&file)))) {
      wchar_t program[MAX_PATH] = L"", arguments[MAX_PATH] = L"", folder[MAX_PATH] = L"";
      if (SUCCEEDED(file->Load(link.c_str(), STGM_READ)) &&
          SUCCEEDED(shortcut->GetPath(program, MAX_PATH, nullptr, SLGP_RAWPATH)) &&
          SUCCEEDED(shortcut->GetArguments(arguments, MAX_PATH)) &&
          SUCCEEDED(shortcut->GetWorkingDirectory(folder, MAX_PATH))) {
        read = {program, arguments, folder};
      }
      file->Release();
    }
    shortcut->Release();
  }
  CoUninitialize();
  return read;
}

// A process the test started; one still running when the test ends is ended.
struct Process {
  Copy copy;
  Process() = default;
  Process(const Process&) = delete;
  Process& operator=(const Process&) = delete;
  ~Process() {
    if (copy.process.hProcess && copy.Running()) {
      TerminateProcess(copy.process.hProcess, 99);
      copy.Wait(5000);
    }
  }
};

// Starts a command line without waiting, in the given working folder (or this one).
std::unique_ptr<Process> Start(std::wstring commandLine, const std::wstring& folder = L"") {
  auto started = std::make_unique<Process>();
  if (!StartProcess(commandLine, started->copy.process, folder.empty() ? nullptr : folder.c_str())) {
    ADD_FAILURE() << "could not start (error " << GetLastError() << "): " << commandLine;
  }
  return started;
}

// Runs a command line to its end: its exit code, or -1 when it did not end in time.
int RunToEnd(const std::wstring& commandLine) { return Start(commandLine)->copy.Wait(kSetupTimeoutMs); }

// Starts what a shortcut starts, as the shell does when it is opened (Wine's
// shell hands back no process for a shortcut, so the test reads it itself).
std::unique_ptr<Process> OpenShortcut(const std::wstring& link) {
  const Shortcut shortcut = ReadShortcut(link);
  return Start(Quoted(shortcut.program) + L" " + shortcut.arguments, shortcut.folder);
}

std::wstring ImagePath(const Copy& copy) {
  wchar_t path[MAX_PATH] = L"";
  DWORD size = MAX_PATH;
  QueryFullProcessImageNameW(copy.process.hProcess, 0, path, &size);
  return path;
}

// The copy of Tavrel.exe that runs from the folder, found in the process list
// within the time; null when none does.
std::unique_ptr<Process> RunningCopyIn(const std::wstring& folder, DWORD timeoutMs = 15000) {
  const std::wstring program = folder + L"\\Tavrel.exe";
  std::unique_ptr<Process> found;
  Poll(
      [&] {
        const FileHandle snapshot(CreateToolhelp32Snapshot(TH32CS_SNAPPROCESS, 0));
        PROCESSENTRY32W entry{};
        entry.dwSize = sizeof entry;
        for (BOOL more = Process32FirstW(snapshot.Get(), &entry); more && !found;
             more = Process32NextW(snapshot.Get(), &entry)) {
          if (_wcsicmp(entry.szExeFile, L"Tavrel.exe") != 0) continue;
          auto copy = std::make_unique<Process>();
          copy->copy.process.dwProcessId = entry.th32ProcessID;
          copy->copy.process.hProcess = OpenProcess(PROCESS_QUERY_LIMITED_INFORMATION | SYNCHRONIZE | PROCESS_TERMINATE,
                                                    FALSE, entry.th32ProcessID);
          if (copy->copy.process.hProcess && _wcsicmp(ImagePath(copy->copy).c_str(), program.c_str()) == 0) {
            found = std::move(copy);
          }
        }
        return found != nullptr;
      },
      timeoutMs);
  return found;
}

void Click(HWND window, int controlId) {
  SendMessageW(window, WM_COMMAND, MAKEWPARAM(controlId, BN_CLICKED),
               reinterpret_cast<LPARAM>(GetDlgItem(window, controlId)));
}

class InstallerTest : public testing::Test {
 protected:
  void SetUp() override {
    // The installed program runs as a user's does: its keyboard state beside
    // its own Corvex.dll and the control pipe under its default name.
    for (const wchar_t* name : {L"TAVREL_KEYBOARD_NAME", L"TAVREL_KEYBOARD_PRESENT", L"TAVREL_KEYBOARD_STATE"}) {
      SetEnvironmentVariableW(name, nullptr);
    }
    ASSERT_FALSE(Exists(InstallFolder())) << "the machine starts without the program";
  }

  void TearDown() override {
    const std::optional<std::wstring> remove = RegText(HKEY_LOCAL_MACHINE, kUninstallKey, L"QuietUninstallString");
    if (remove) {
      RunToEnd(*remove);
      Poll([] { return !Exists(InstallFolder()); }, kRemovalTimeoutMs);
    }
  }

  // Starts the installer, saves a screenshot of its first page into the build
  // folder (`screenshot`.png), goes on to the components page, where each
  // component's description must fit its box (screenshot of the simulated
  // keyboard's: `screenshot`-components.png), and cancels; the caption.
  std::wstring FirstPageCaption(const std::wstring& screenshot) {
    std::unique_ptr<Process> setup = Start(Quoted(SetupPath()));
    HWND page = driver_.MessageBoxOf(setup->copy);
    EXPECT_NE(page, nullptr);
    if (!page) return L"";
    EXPECT_TRUE(ProgramDriver::WaitUntilHandled(page));
    EXPECT_TRUE(ProgramDriver::SaveScreenshot(page, ProgramDriver::BinFolder() + L"..\\" + screenshot + L".png"));
    wchar_t caption[128] = L"";
    GetWindowTextW(page, caption, 128);
    CheckComponentDescriptions(page, screenshot + L"-components.png");
    PostMessageW(page, WM_COMMAND, IDCANCEL, 0);
    EXPECT_NE(setup->copy.Wait(15000), -1) << "Cancel on the first page ends it";
    EXPECT_FALSE(Exists(InstallFolder()));
    return caption;
  }

  // The components page: the user picks each component in the list, and its
  // description shows whole in the box beside it.
  void CheckComponentDescriptions(HWND window, const std::wstring& screenshot) {
    constexpr int kNext = 1, kComponentList = 1032, kDescription = 1043;
    PostMessageW(window, WM_COMMAND, kNext, 0);
    HWND list = nullptr, description = nullptr;
    ASSERT_TRUE(Poll([&] {
      HWND inner = FindWindowExW(window, nullptr, L"#32770", nullptr);
      list = inner ? GetDlgItem(inner, kComponentList) : nullptr;
      description = inner ? GetDlgItem(inner, kDescription) : nullptr;
      return list && description && IsWindowVisible(list);
    })) << "the components page";
    // The installer's dialog font, for measuring the description's lines.
    const WindowDc dc(description);
    const GdiObject<HFONT> font(CreateFontW(-MulDiv(8, GetDeviceCaps(dc.Get(), LOGPIXELSY), 72), 0, 0, 0, FW_NORMAL,
                                            FALSE, FALSE, FALSE, DEFAULT_CHARSET, 0, 0, 0, 0, L"MS Shell Dlg"));
    const Selection fontSelected(dc.Get(), font.Get());
    std::vector<HTREEITEM> items;
    for (HTREEITEM item = TreeView_GetRoot(list); item; item = TreeView_GetNextSibling(list, item))
      items.push_back(item);
    ASSERT_EQ(items.size(), 3u);
    // From the last, so that each pick changes the selection (the first is selected at the start).
    int described = 0;
    for (size_t i = items.size(); i-- > 0;) {
      TreeView_SelectItem(list, items[i]);
      ASSERT_TRUE(ProgramDriver::WaitUntilHandled(window));
      wchar_t text[1024] = L"";
      GetWindowTextW(description, text, 1024);
      if (!text[0] || !IsWindowEnabled(description)) continue;
      ++described;
      RECT box{};
      GetClientRect(description, &box);
      RECT needed = box;
      DrawTextW(dc.Get(), text, -1, &needed, DT_CALCRECT | DT_WORDBREAK | DT_NOPREFIX);
      EXPECT_LE(needed.bottom - needed.top, box.bottom - box.top) << "the description fits its box: " << Utf8(text);
      if (i == 1) {  // the simulated keyboard's, the longest
        EXPECT_TRUE(ProgramDriver::SaveScreenshot(window, ProgramDriver::BinFolder() + L"..\\" + screenshot));
      }
    }
    EXPECT_EQ(described, 3) << "the program, the simulated keyboard and the start with Windows are described";
  }

  ProgramDriver driver_{true};  // finds the program's and the installer's windows
};

TEST_F(InstallerTest, SilentInstallPutsTheProgramInPlaceAndRemovalLeavesOnlyTheUsersFiles) {
  const std::wstring profiles = KnownFolder(CSIDL_LOCAL_APPDATA) + L"\\RW2270_LK118";
  CreateDirectoryW(profiles.c_str(), nullptr);
  const std::wstring profile = profiles + L"\\saved before.tvp";
  WriteText(profile, "a profile the user keeps");

  ASSERT_EQ(RunToEnd(Quoted(SetupPath()) + L" /S"), 0);
  const std::wstring folder = InstallFolder();
  const std::wstring program = folder + L"\\Tavrel.exe";
  EXPECT_EQ(RunningCopyIn(folder, 2000), nullptr) << "a silent first install starts nothing";
  std::vector<std::wstring> shipped = FilesUnder(PortableFolder());
  ASSERT_FALSE(shipped.empty());
  shipped.push_back(L"uninstall.exe");
  std::sort(shipped.begin(), shipped.end());
  EXPECT_EQ(FilesUnder(folder), shipped) << "the zip's program folder and the uninstaller";
  EXPECT_EQ(ReadShortcut(ShortcutPath()).program, program);
  EXPECT_EQ(RegText(HKEY_CURRENT_USER, kRunKey, L"Tavrel"), Quoted(program) + L" /Start");

  // The entry in the system's list of programs.
  EXPECT_EQ(RegText(HKEY_LOCAL_MACHINE, kUninstallKey, L"DisplayName"), kProduct);
  EXPECT_EQ(RegText(HKEY_LOCAL_MACHINE, kUninstallKey, L"DisplayVersion"), kVersion);
  EXPECT_EQ(RegText(HKEY_LOCAL_MACHINE, kUninstallKey, L"Publisher"), kPublisher);
  EXPECT_EQ(RegText(HKEY_LOCAL_MACHINE, kUninstallKey, L"DisplayIcon"), program);
  EXPECT_EQ(RegText(HKEY_LOCAL_MACHINE, kUninstallKey, L"UninstallString"), Quoted(folder + L"\\uninstall.exe"));
  const std::optional<DWORD> kib = RegNumber(HKEY_LOCAL_MACHINE, kUninstallKey, L"EstimatedSize");
  ASSERT_TRUE(kib.has_value());
  EXPECT_NEAR(*kib, BytesUnder(folder) / 1024.0, shipped.size()) << "the folder's size in KiB";

  // Started from the Start menu, it runs from its folder and opens its window
  // once the keyboard is read.
  std::unique_ptr<Process> first = OpenShortcut(ShortcutPath());
  HWND window = driver_.MainWindow(first->copy);
  ASSERT_NE(window, nullptr);
  EXPECT_EQ(ImagePath(first->copy), program);
  ASSERT_TRUE(ProgramDriver::WaitVisible(window, true));
  // A change reaches the simulated keyboard, which keeps its memory beside its
  // library: a file the removal must take too.
  Click(window, IDC_REPORT_3);
  EXPECT_TRUE(Poll([&] { return Exists(folder + L"\\keyboard-state.bin"); }));

  // Started again, it shows the running copy's window and ends.
  Click(window, IDCANCEL);
  ASSERT_TRUE(ProgramDriver::WaitVisible(window, false));
  std::unique_ptr<Process> second = OpenShortcut(ShortcutPath());
  EXPECT_EQ(second->copy.Wait(15000), 0);
  EXPECT_TRUE(ProgramDriver::WaitVisible(window, true));

  // Removed silently, as the list of programs offers it.
  const std::optional<std::wstring> remove = RegText(HKEY_LOCAL_MACHINE, kUninstallKey, L"QuietUninstallString");
  ASSERT_EQ(remove, Quoted(folder + L"\\uninstall.exe") + L" /S");
  EXPECT_EQ(RunToEnd(*remove), 0);
  EXPECT_EQ(first->copy.Wait(15000), 0) << "the running copy is ended";
  // The uninstaller goes on from a copy of itself; the folder goes last.
  EXPECT_TRUE(Poll([&] { return !Exists(folder); }, kRemovalTimeoutMs))
      << "left behind: " << testing::PrintToString(FilesUnder(folder));
  EXPECT_FALSE(Exists(ShortcutPath()));
  EXPECT_EQ(RegText(HKEY_CURRENT_USER, kRunKey, L"Tavrel"), std::nullopt);
  EXPECT_FALSE(KeyExists(HKEY_LOCAL_MACHINE, kUninstallKey));
  EXPECT_EQ(FileText(profile), "a profile the user keeps");
  EXPECT_TRUE(KeyExists(HKEY_CURRENT_USER, kSettingsKey)) << "the program's settings stay";
}

TEST_F(InstallerTest, InstallingOverARunningCopyEndsItAndReplacesTheFiles) {
  ASSERT_EQ(RunToEnd(Quoted(SetupPath()) + L" /S"), 0);
  const std::wstring folder = InstallFolder();

  // Started as at logon, by the Run entry: it stays in the notification area.
  const std::optional<std::wstring> atLogon = RegText(HKEY_CURRENT_USER, kRunKey, L"Tavrel");
  ASSERT_TRUE(atLogon.has_value());
  std::unique_ptr<Process> running = Start(*atLogon);
  HWND window = driver_.MainWindow(running->copy);
  ASSERT_NE(window, nullptr);
  ASSERT_TRUE(ProgramDriver::WaitForTrayIcon(IDI_CONNECTED)) << "the program took the keyboard in";
  ASSERT_TRUE(ProgramDriver::WaitUntilHandled(window));
  EXPECT_FALSE(IsWindowVisible(window));

  // A file of an older version is replaced.
  WriteText(folder + L"\\Lang0409.ini", "older");
  EXPECT_EQ(RunToEnd(Quoted(SetupPath()) + L" /S"), 0);
  EXPECT_EQ(running->copy.Wait(15000), 0) << "the installer ends the running copy first";
  EXPECT_EQ(FileText(folder + L"\\Lang0409.ini"), FileText(PortableFolder() + L"\\Lang0409.ini"));
  EXPECT_TRUE(KeyExists(HKEY_LOCAL_MACHINE, kUninstallKey));

  // ... and starts it again as it was: the new version, hidden in the
  // notification area as at logon.
  std::unique_ptr<Process> restarted = RunningCopyIn(folder);
  ASSERT_NE(restarted, nullptr) << "the upgrade starts the program again";
  HWND again = driver_.MainWindow(restarted->copy);
  ASSERT_NE(again, nullptr);
  ASSERT_TRUE(ProgramDriver::WaitForTrayIcon(IDI_CONNECTED)) << "the program took the keyboard in";
  ASSERT_TRUE(ProgramDriver::WaitUntilHandled(again));
  EXPECT_FALSE(IsWindowVisible(again)) << "hidden, as /Start keeps it";

  // A silent upgrade while the program does not run starts nothing.
  EXPECT_EQ(RunToEnd(Quoted(folder + L"\\Tavrel.exe") + L" /Kill"), 0);
  EXPECT_EQ(restarted->copy.Wait(15000), 0);
  EXPECT_EQ(RunToEnd(Quoted(SetupPath()) + L" /S"), 0);
  EXPECT_EQ(RunningCopyIn(folder, 2000), nullptr);
}

// One name for the product in each language: the installer's entry in the
// list of programs, its shortcut and the uninstaller's pages use the name the
// program itself shows in the system's language.
TEST_F(InstallerTest, TheProductHasTheProgramsNameInTheSystemsLanguageEverywhere) {
  const std::wstring product = ProductInTheSystemsLanguage();
  ASSERT_FALSE(product.empty());
  const std::wstring other = OnABrazilianSystem() ? kProduct : L"Central do Teclado Tavrel";
  ASSERT_NE(product, other);
  ASSERT_EQ(RunToEnd(Quoted(SetupPath()) + L" /S"), 0);
  EXPECT_EQ(RegText(HKEY_LOCAL_MACHINE, kUninstallKey, L"DisplayName"), product);
  EXPECT_EQ(ReadShortcut(ShortcutPath(product)).program, InstallFolder() + L"\\Tavrel.exe");
  EXPECT_FALSE(Exists(ShortcutPath(other)));

  // The uninstaller, started plainly, goes on from a copy of itself: its page
  // is found by the name.
  std::unique_ptr<Process> uninstaller = Start(Quoted(InstallFolder() + L"\\uninstall.exe"));
  HWND page = nullptr;
  ASSERT_TRUE(Poll(
      [&] {
        page = nullptr;
        EnumWindows(
            [](HWND window, LPARAM found) {
              wchar_t caption[256] = L"";
              GetWindowTextW(window, caption, 256);
              if (IsWindowVisible(window) && wcsstr(caption, L"Tavrel")) *reinterpret_cast<HWND*>(found) = window;
              return TRUE;
            },
            reinterpret_cast<LPARAM>(&page));
        return page != nullptr;
      },
      kSetupTimeoutMs))
      << "the uninstaller's page";
  ASSERT_TRUE(ProgramDriver::WaitUntilHandled(page));
  EXPECT_TRUE(ProgramDriver::SaveScreenshot(
      page, ProgramDriver::BinFolder() + L"..\\" +
                (OnABrazilianSystem() ? L"screenshot-uninstaller-pt.png" : L"screenshot-uninstaller.png")));
  // Every text of the page, the caption first.
  std::wstring texts;
  auto collect = [](HWND window, LPARAM all) -> BOOL {
    wchar_t text[1024] = L"";
    GetWindowTextW(window, text, 1024);
    *reinterpret_cast<std::wstring*>(all) += std::wstring(text) + L"\n";
    return TRUE;
  };
  collect(page, reinterpret_cast<LPARAM>(&texts));
  EnumChildWindows(page, collect, reinterpret_cast<LPARAM>(&texts));
  EXPECT_NE(texts.find(product), std::wstring::npos) << Utf8(texts);
  EXPECT_EQ(texts.find(other), std::wstring::npos) << Utf8(texts);
  PostMessageW(page, WM_COMMAND, IDCANCEL, 0);
  EXPECT_TRUE(ProgramDriver::WaitVisible(page, false));
}

// Installed into a folder the user typed, whose parents did not exist: the
// removal takes away the folders the installer made, and no folder it found.
TEST_F(InstallerTest, RemovalTakesAwayTheEmptyFoldersTheInstallerMade) {
  const std::wstring kept = L"C:\\Kept";
  CreateDirectoryW(kept.c_str(), nullptr);
  const std::wstring folder = kept + L"\\Made\\Deeper\\Tavrel";
  ASSERT_EQ(RunToEnd(Quoted(SetupPath()) + L" /S /D=" + folder), 0);
  ASSERT_TRUE(Exists(folder + L"\\Tavrel.exe"));
  const std::optional<std::wstring> remove = RegText(HKEY_LOCAL_MACHINE, kUninstallKey, L"QuietUninstallString");
  ASSERT_TRUE(remove.has_value());
  EXPECT_EQ(RunToEnd(*remove), 0);
  EXPECT_TRUE(Poll([&] { return !Exists(kept + L"\\Made"); }, kRemovalTimeoutMs))
      << "left behind: " << testing::PrintToString(FilesUnder(kept));
  EXPECT_TRUE(Exists(kept)) << "a folder that was there stays";
  RemoveDirectoryW(kept.c_str());
}

TEST_F(InstallerTest, TheSimulatedKeyboardCanBeLeftOut) {
  ASSERT_EQ(RunToEnd(Quoted(SetupPath()) + L" /S /NoSimulator"), 0);
  const std::wstring folder = InstallFolder();
  EXPECT_TRUE(Exists(folder + L"\\Tavrel.exe"));
  EXPECT_FALSE(Exists(folder + L"\\Corvex.dll"));
  EXPECT_FALSE(Exists(folder + L"\\tavrel-keyboard.exe"));
}

TEST_F(InstallerTest, FirstPageIsInEnglish) {
  if (OnABrazilianSystem()) GTEST_SKIP() << "the system speaks Brazilian Portuguese";
  EXPECT_EQ(FirstPageCaption(L"screenshot-installer"), kProduct + L" Setup");
}

TEST_F(InstallerTest, FirstPageIsInPortugueseOnABrazilianSystem) {
  if (!OnABrazilianSystem()) GTEST_SKIP() << "the system does not speak Brazilian Portuguese";
  EXPECT_EQ(FirstPageCaption(L"screenshot-installer-pt"), L"Instala\u00e7\u00e3o do " + ProductInTheSystemsLanguage());
}

TEST(PortableZip, UnpacksToAProgramFolderWhoseProgramStarts) {
  ProgramDriver driver(true);  // keeps the keyboard's state out of the folder
  const std::wstring folder = PortableFolder();
  // The installer puts exactly these files in place too (its test compares the two folders).
  for (const wchar_t* file :
       {L"Tavrel.exe", L"Corvex.dll", L"Lang0409.ini", L"Lang0416.ini", L"Help\\index.html", L"Help0416\\index.html",
        L"Skins\\Main.ini", L"Skins\\Composite.ini", L"Skins\\Profile.ini"}) {
    EXPECT_TRUE(Exists(folder + L"\\" + file)) << file;
  }
  EXPECT_FALSE(Exists(folder + L"\\uninstall.exe"));

  std::unique_ptr<Process> copy = Start(Quoted(folder + L"\\Tavrel.exe"));
  HWND window = driver.MainWindow(copy->copy);
  ASSERT_NE(window, nullptr);
  EXPECT_TRUE(ProgramDriver::WaitVisible(window, true)) << "the keyboard's arrival opens the window";
  EXPECT_EQ(RunToEnd(Quoted(folder + L"\\Tavrel.exe") + L" /Kill"), 0);
  EXPECT_EQ(copy->copy.Wait(15000), 0);
}

}  // namespace
}  // namespace tavrel::test
