// Runs the tavrelctl binary on small profile files and simulated keyboards.
#include <gtest/gtest.h>

#include <cstdlib>
#include <cstring>
#include <fstream>
#include <nlohmann/json.hpp>
#include <regex>
#include <sstream>

#include "corvex/state_file_lock.h"
#include "model/profile_record.h"
#include "model/text_format.h"
#include "profile/profile_file.h"
#include "profile/temp_folder.h"
#ifdef _WIN32
#include <windows.h>

#include "shell/win/win32_handles.h"
#include "testkit/win/start_process.h"
#else
#include <sys/wait.h>
#endif

namespace tavrel {
namespace {

using testing::ReadBytes;
using testing::TempFolder;
using testing::WriteBytes;

struct CtlRun {
  int status;
  std::string out, err;
};

std::string ReadText(const std::string& path) {
  std::ifstream in(std::filesystem::u8path(path), std::ios::binary);
  std::stringstream text;
  text << in.rdbuf();
  return text.str();
}

std::vector<std::string> Lines(const std::string& text) {
  std::vector<std::string> lines;
  std::istringstream in(text);
  for (std::string line; std::getline(in, line);) lines.push_back(line);
  return lines;
}

// The tool is built into the same folder as this test.
std::string ToolPath() {
#ifdef _WIN32
  wchar_t self[MAX_PATH];
  GetModuleFileNameW(nullptr, self, MAX_PATH);
  return (std::filesystem::path(self).parent_path() / "tavrelctl.exe").u8string();
#else
  return (std::filesystem::read_symlink("/proc/self/exe").parent_path() / "tavrelctl").u8string();
#endif
}

class TavrelctlTest : public ::testing::Test {
 protected:
  CtlRun Ctl(const std::string& args) {
    const std::string out = folder.File("out.txt"), err = folder.File("err.txt");
#ifdef _WIN32
    const int status = StartTool("\"" + ToolPath() + "\" " + args, out, err);
#else
    const int raw = std::system(("\"" + ToolPath() + "\" " + args + " >\"" + out + "\" 2>\"" + err + "\"").c_str());
    const int status = WIFEXITED(raw) ? WEXITSTATUS(raw) : -1;
#endif
    return {status, ReadText(out), ReadText(err)};
  }
#ifdef _WIN32
  // Started without a shell: under Wine on a busy machine the shell now and then
  // failed to start, or failed to start the tool, and a run that never happened
  // read as a failed one. The wide form keeps accented paths intact.
  static int StartTool(const std::string& commandLine, const std::string& out, const std::string& err) {
    SECURITY_ATTRIBUTES inherit{sizeof inherit, nullptr, TRUE};
    const auto create = [&](const std::string& path) {
      return FileHandle(CreateFileW(reinterpret_cast<const wchar_t*>(Utf16FromUtf8(path).c_str()), GENERIC_WRITE,
                                    FILE_SHARE_READ, &inherit, CREATE_ALWAYS, FILE_ATTRIBUTE_NORMAL, nullptr));
    };
    const FileHandle outFile = create(out), errFile = create(err);
    STARTUPINFOW startup{};
    startup.cb = sizeof startup;
    startup.dwFlags = STARTF_USESTDHANDLES;
    startup.hStdOutput = outFile.Get();
    startup.hStdError = errFile.Get();
    const std::u16string command = Utf16FromUtf8(commandLine);
    PROCESS_INFORMATION process{};
    if (!outFile || !errFile ||
        !test::StartProcess(reinterpret_cast<const wchar_t*>(command.c_str()), process, nullptr, &startup)) {
      ADD_FAILURE() << "could not start the tool (error " << GetLastError() << "): " << commandLine;
      return -1;
    }
    const KernelHandle tool(process.hProcess), toolThread(process.hThread);
    WaitForSingleObject(tool.Get(), INFINITE);
    DWORD exitCode = ~0ul;
    GetExitCodeProcess(tool.Get(), &exitCode);
    return static_cast<int>(exitCode);
  }
#endif
  std::string Keyboard(const std::string& extra = "") {
    return "--keyboard \"" + folder.File("keyboard.bin") + "\" " + extra + " ";
  }
  std::string Quoted(const std::string& name) { return "\"" + folder.File(name) + "\""; }

  // A profile with a program text, a macro key and a right-Ctrl key on profile 1.
  std::string Fixture(const std::string& name) {
    ProfileRecord record;
    BuildDefaultRecord(record);
    MacroRecord macro;
    std::memset(&macro, 0, sizeof macro);
    std::u16string macroName = u"jump";
    std::copy(macroName.begin(), macroName.end(), macro.name);
    macro.id = 5;
    macro.cycles = 2;
    macro.actionCount = 2;
    macro.actions[0] = {120, 0x01E, 0};
    macro.actions[1] = {0, 0x01E, 1};
    record.macros = {macro};
    EntryAt(record, 0, 0x1E) = {kKindMacro, 0, 5, 0, 0};
    EntryAt(record, 1, 0x1E) = {kKindSingleKey, 0, 0x11D, 0, 0};
    EntryAt(record, 0, 0x30).kind = kKindProgram;
    record.strings[EntryIndex(0, 0x30)] = u"calc.exe";
    EXPECT_TRUE(WriteProfileFile(record, folder.File(name)));
    return folder.File(name);
  }

  TempFolder folder;
};

TEST_F(TavrelctlTest, ValidatePrintsTheResultAndTheReason) {
  const std::vector<uint8_t> good = ReadBytes(Fixture("good.tvp"));
  std::vector<uint8_t> many = good;
  many[14] = 101;
  WriteBytes(folder.File("short.tvp"), std::vector<uint8_t>(good.begin(), good.begin() + 32831));
  WriteBytes(folder.File("many.tvp"), many);
  struct Case {
    std::string file;
    std::string line;
    int status;
  } cases[] = {
      {"good.tvp", "1", 0},
      {"short.tvp", "0 the file is shorter than 32,832 bytes, the least a profile file holds", 1},
      {"many.tvp", "0 the file holds more than 100 macros", 1},
      {"absent.tvp", "0 the file does not exist", 1},
  };
  for (const Case& c : cases) {
    const CtlRun run = Ctl("validate " + Quoted(c.file));
    EXPECT_EQ(run.status, c.status) << c.file;
    EXPECT_EQ(run.out, c.line + "\n") << c.file;
  }
}

TEST_F(TavrelctlTest, DumpShowsHeaderEntriesAndMacros) {
  const CtlRun run = Ctl("dump \"" + Fixture("f.tvp") + "\"");
  ASSERT_EQ(run.status, 0) << run.err;
  const nlohmann::json dump = nlohmann::json::parse(run.out);
  EXPECT_EQ(dump["header"]["macroCount"], 1);
  EXPECT_EQ(dump["header"]["stringBytes"], 18);
  EXPECT_EQ(dump["header"]["magic"], 0x4446);
  const nlohmann::json& entries = dump["entries"];
  EXPECT_EQ(entries.size(), 18u + 3u);  // the G-key identifiers and the three assignments
  const auto program =
      std::find_if(entries.begin(), entries.end(), [](const nlohmann::json& e) { return e["kind"] == 3; });
  ASSERT_NE(program, entries.end());
  EXPECT_EQ((*program)["text"], "calc.exe");
  EXPECT_EQ((*program)["slot"], 0x30);
  const nlohmann::json& macro = dump["macros"][0];
  EXPECT_EQ(macro["id"], 5);
  EXPECT_EQ(macro["name"], "jump");
  EXPECT_EQ(macro["cycles"], 2);
  EXPECT_EQ(macro["actions"][0], (nlohmann::json{{"keyCode", 0x1E}, {"release", 0}, {"delayMs", 120}}));
}

TEST_F(TavrelctlTest, NewWritesAValidDefaultFile) {
  ASSERT_EQ(Ctl("new " + Quoted("d.tvp")).status, 0);
  EXPECT_EQ(ReadBytes(folder.File("d.tvp")).size(), 32832u);
  EXPECT_EQ(Ctl("validate " + Quoted("d.tvp")).status, 0);
  const CtlRun failed = Ctl("new " + Quoted("missing/d.tvp"));
  EXPECT_NE(failed.status, 0);
  EXPECT_EQ(Lines(failed.err).size(), 1u);
}

// Folder and file names with accented letters, as a Portuguese user's Documents hold.
TEST_F(TavrelctlTest, PathsWithAccentedLettersWork) {
  std::filesystem::create_directory(std::filesystem::u8path(folder.File("Músicas e ações")));
  const std::string file = Quoted("Músicas e ações/perfil açaí.tvp");
  const CtlRun created = Ctl("new " + file);
  ASSERT_EQ(created.status, 0) << created.err;
  EXPECT_EQ(ReadBytes(folder.File("Músicas e ações/perfil açaí.tvp")).size(), 32832u);
  EXPECT_EQ(Ctl("validate " + file).out, "1\n");
  const CtlRun snapshot = Ctl("--keyboard " + Quoted("Músicas e ações/teclado.bin") + " snapshot " + file);
  EXPECT_EQ(snapshot.status, 0) << snapshot.err;
  EXPECT_TRUE(std::filesystem::exists(std::filesystem::u8path(folder.File("Músicas e ações/teclado.bin"))));
}

TEST_F(TavrelctlTest, BackupAndRestoreThroughTheKeyboard) {
  const std::string fixture = Fixture("f.tvp");
  ASSERT_EQ(Ctl(Keyboard("--capacity 25 --active 1") + "profile").out, "1\n");
  const CtlRun import = Ctl(Keyboard() + "import \"" + fixture + "\"");
  ASSERT_EQ(import.status, 0) << import.err;

  const std::vector<std::string> keymap = Lines(Ctl(Keyboard() + "read keymap 1").out);
  ASSERT_EQ(keymap.size(), 32u);
  EXPECT_EQ(keymap[3].substr(27, 8), "02 01 10");  // position 19 (A), bytes 57-59: right Ctrl
  const std::vector<std::string> area = Lines(Ctl(Keyboard() + "read macro-area").out);
  ASSERT_EQ(area.size(), 3u);  // 16 + 2 + 4 + 8 + 8 = 38 bytes with the name
  EXPECT_EQ(area[0].substr(0, 17), "aa 55 26 00 01 00");

  ASSERT_EQ(Ctl(Keyboard() + "snapshot " + Quoted("backup.tvp")).status, 0);
  const nlohmann::json backup = nlohmann::json::parse(Ctl("dump " + Quoted("backup.tvp")).out);
  EXPECT_EQ(backup["macros"][0]["name"], "jump");
  EXPECT_EQ(backup["macros"][0]["id"], 1);  // the keyboard numbers macros by position
  EXPECT_EQ(backup["header"]["stringBytes"], 0);
  bool rightCtrl = false;
  for (const auto& e : backup["entries"]) rightCtrl |= e["block"] == 1 && e["slot"] == 0x1E && e["value"] == 0x11D;
  EXPECT_TRUE(rightCtrl);
}

// The G-keys reach the keyboard's key table at their own positions, and the
// listing says what each plays; a key this keyboard does not have is named in a
// warning, and the rest is still written.
TEST_F(TavrelctlTest, GKeysReachTheirPositionsAndMissingKeysAreNamed) {
  ProfileRecord record;
  ASSERT_TRUE(LoadProfileFile(Fixture("f.tvp"), record).result == kFileValid);
  EntryAt(record, 0, 256) = {kKindMultimedia, 0x0301, 6, 0, 0};  // G1, bank A: Volume Up
  EntryAt(record, 0, 273) = {kKindMacro, 0x1309, 5, 0, 0};       // G9, bank B: "jump"
  EntryAt(record, 0, 0x4F) = {kKindSingleKey, 0, 0x01E, 0, 0};   // Num 1: not on this keyboard
  ASSERT_TRUE(WriteProfileFile(record, folder.File("g.tvp")));

  const CtlRun apply = Ctl(Keyboard() + "apply " + Quoted("g.tvp"));
  ASSERT_EQ(apply.status, 0) << apply.err;
  EXPECT_EQ(apply.err,
            "tavrelctl: warning: Num 1 is not on this keyboard; its assignment is kept in the profile file but "
            "the keyboard cannot play it.\n");
  const std::vector<std::string> keymap = Lines(Ctl(Keyboard() + "read keymap 0").out);
  ASSERT_EQ(keymap.size(), 32u);
  EXPECT_EQ(keymap[20].substr(12, 8), "03 e9 00");  // position 108: bytes 324-326
  EXPECT_EQ(keymap[23].substr(21, 8), "05 01 00");  // position 125: bytes 375-377, the first macro
  const std::string keys = Ctl(Keyboard() + "keys 0").out;
  EXPECT_NE(keys.find("108  03 e9 00  G1 - assigned: multimedia (Volume Up)\n"), std::string::npos) << keys;
  EXPECT_NE(keys.find("125  05 01 00  G9 (bank B) - assigned: macro (jump)\n"), std::string::npos) << keys;
}

// Macros the keyboard holds without names are named as the program names them.
TEST_F(TavrelctlTest, SnapshotNamesMacrosWithoutNamesAsTheProgramDoes) {
  ProfileRecord record;
  BuildDefaultRecord(record);
  record.macros.resize(1);
  std::memset(&record.macros[0], 0, sizeof(MacroRecord));
  std::fill_n(record.macros[0].name, 100, u'n');  // 30 bytes without the name, 230 with it
  record.macros[0].cycles = 1;
  record.macros[0].actionCount = 2;
  ASSERT_TRUE(WriteProfileFile(record, folder.File("long.tvp")));
  const CtlRun import = Ctl(Keyboard("--capacity 1") + "import " + Quoted("long.tvp"));  // 128 bytes: no names
  ASSERT_EQ(import.status, 0) << import.err;
  ASSERT_EQ(Ctl(Keyboard() + "snapshot " + Quoted("backup.tvp")).status, 0);
  const nlohmann::json backup = nlohmann::json::parse(Ctl("dump " + Quoted("backup.tvp")).out);
  EXPECT_EQ(backup["macros"][0]["name"], "Macro 1");
}

TEST_F(TavrelctlTest, SnapshotIntoAMissingFolderSaysTheWriteFailed) {
  const CtlRun run = Ctl(Keyboard() + "snapshot " + Quoted("missing/backup.tvp"));
  EXPECT_EQ(run.status, 1);
  EXPECT_NE(run.err.find("cannot write"), std::string::npos) << run.err;
  EXPECT_EQ(run.err.find("cannot read the keyboard"), std::string::npos) << run.err;
}

TEST_F(TavrelctlTest, ProfileSwitchAndApplyWritesOnlyTheActiveTable) {
  ASSERT_EQ(Ctl(Keyboard() + "profile 2").status, 0);
  EXPECT_EQ(Ctl(Keyboard() + "profile").out, "2\n");
  const CtlRun apply = Ctl(Keyboard("--trace " + Quoted("trace.txt")) + "apply \"" + Fixture("f.tvp") + "\"");
  ASSERT_EQ(apply.status, 0) << apply.err;
  const std::regex report("[<>]( [0-9a-f]{2}){64}");
  std::vector<std::string> keyMapWrites;
  for (const std::string& line : Lines(ReadText(folder.File("trace.txt")))) {
    ASSERT_TRUE(std::regex_match(line, report)) << line;
    if (line.rfind("> 04", 0) == 0 && line.substr(11, 2) == "08") keyMapWrites.push_back(line.substr(17, 5));
  }
  ASSERT_EQ(keyMapWrites.size(), 10u);  // ten chunks of page 2: offsets 1024..1528
  EXPECT_EQ(keyMapWrites.front(), "00 04");
  EXPECT_EQ(keyMapWrites.back(), "f8 05");
}

TEST_F(TavrelctlTest, UploadsReadBackWhatTheyWroteUnlessToldNotTo) {
  const std::string fixture = Fixture("f.tvp");
  struct Case {
    std::string option;
    size_t readsAfterEnd;
  } cases[] = {
      {"", 1 + 10},  // the 38-byte macro area, then the ten chunks of the active key table
      {"--no-verify ", 0},
  };
  for (const Case& c : cases) {
    std::filesystem::remove(std::filesystem::u8path(folder.File("trace.txt")));
    const CtlRun run = Ctl(Keyboard("--trace " + Quoted("trace.txt")) + c.option + "apply \"" + fixture + "\"");
    ASSERT_EQ(run.status, 0) << run.err;
    std::vector<std::string> sent;
    for (const std::string& line : Lines(ReadText(folder.File("trace.txt")))) {
      if (line.rfind("> ", 0) == 0) sent.push_back(line.substr(11, 2));
    }
    const auto end = std::find(sent.rbegin(), sent.rend(), "02");
    ASSERT_NE(end, sent.rend()) << c.option;
    EXPECT_EQ(size_t(end - sent.rbegin()), c.readsAfterEnd) << c.option;
    EXPECT_EQ(size_t(std::count(sent.rbegin(), end, "07") + std::count(sent.rbegin(), end, "09")), c.readsAfterEnd);
  }
}

// The running program keeps the keyboard's memory and saves it after its own
// writes: a command that wrote beside it would be silently undone. It is refused.
TEST_F(TavrelctlTest, AKeyboardInUseByAnotherProgramIsRefused) {
  ASSERT_EQ(Ctl(Keyboard() + "profile").status, 0);
  const std::vector<uint8_t> before = ReadBytes(folder.File("keyboard.bin"));
  {
    sim::StateFileLock program(folder.File("keyboard.bin"));
    ASSERT_TRUE(program.Held());
    const CtlRun run = Ctl(Keyboard() + "import \"" + Fixture("f.tvp") + "\"");
    EXPECT_EQ(run.status, 1);
    EXPECT_NE(run.err.find("in use by another program"), std::string::npos) << run.err;
    EXPECT_EQ(Lines(run.err).size(), 1u);
  }
  EXPECT_EQ(ReadBytes(folder.File("keyboard.bin")), before);
  EXPECT_EQ(Ctl(Keyboard() + "import \"" + Fixture("f.tvp") + "\"").status, 0);
}

TEST_F(TavrelctlTest, FailuresSayOneLineAndChangeNothing) {
  const std::string fixture = Fixture("f.tvp");
  ASSERT_EQ(Ctl(Keyboard("--capacity 0") + "profile").status, 0);
  const std::string before = Ctl(Keyboard() + "read keymap 0").out;
  struct Case {
    std::string args;
    int status;
  } cases[] = {
      {Keyboard() + "import \"" + fixture + "\"", 1},  // no room for any macro area
      {Keyboard() + "import " + Quoted("absent.tvp"), 1},
      {Keyboard() + "read usersets", 2},
      {Keyboard() + "profile 3", 2},
      {"--keyboard \"" + fixture + "\" profile", 1},  // not a keyboard state
      {"dump " + Quoted("absent.tvp"), 1},
      {"frobnicate", 2},
  };
  for (const Case& c : cases) {
    const CtlRun run = Ctl(c.args);
    EXPECT_EQ(run.status, c.status) << c.args;
    EXPECT_EQ(Lines(run.err).size(), 1u) << c.args << "\n" << run.err;
  }
  // The refusal names the file and says why, as the window does: the one macro
  // needs 16 + 2 + 4 + 2 x 4 bytes without its name.
  EXPECT_EQ(Ctl(cases[0].args).err,
            "tavrelctl: " + fixture + ": the file's macros need 30 bytes, but the keyboard's macro memory holds 0\n");
  EXPECT_EQ(Ctl(Keyboard() + "read keymap 0").out, before);
  EXPECT_EQ(Ctl("validate \"" + fixture + "\"").status, 0);  // a state path never overwrites the file
}

// The keyboard's state file is its memory: a file of the keyboard's own is
// never written over by a command's output, and a second name for it (a
// link) finds the same lock.
TEST_F(TavrelctlTest, TheKeyboardsOwnStateFileIsNeverAnOutputAndLinksShareItsLock) {
  ASSERT_EQ(Ctl(Keyboard() + "profile").status, 0);
  const std::vector<uint8_t> before = ReadBytes(folder.File("keyboard.bin"));
  const CtlRun snapshot = Ctl(Keyboard() + "snapshot " + Quoted("keyboard.bin"));
  EXPECT_EQ(snapshot.status, 1);
  EXPECT_NE(snapshot.err.find("the keyboard's own state file"), std::string::npos) << snapshot.err;
  EXPECT_EQ(ReadBytes(folder.File("keyboard.bin")), before);

#ifndef _WIN32
  std::error_code error;
  std::filesystem::create_symlink(folder.File("keyboard.bin"), folder.File("link.bin"), error);
  ASSERT_FALSE(error) << error.message();
  sim::StateFileLock program(folder.File("link.bin"));
  ASSERT_TRUE(program.Held());
  EXPECT_NE(Ctl(Keyboard() + "profile 1").err.find("in use by another program"), std::string::npos);
  EXPECT_NE(Ctl("--keyboard " + Quoted("link.bin") + " profile 1").err.find("in use by another program"),
            std::string::npos);
#endif
}

#ifndef _WIN32
// A keyboard that cannot keep what it was sent (its state cannot be saved: no
// file can be made in its folder) keeps what it had, and the import fails.
TEST_F(TavrelctlTest, AnImportTheKeyboardCannotKeepFails) {
  std::filesystem::create_directory(folder.File("kb"));
  const std::string keyboard = "--keyboard " + Quoted("kb/keyboard.bin") + " ";
  ASSERT_EQ(Ctl(keyboard + "profile").status, 0);
  const std::vector<uint8_t> before = ReadBytes(folder.File("kb/keyboard.bin"));
  if (std::system(("chattr +i \"" + folder.File("kb") + "\" 2>/dev/null").c_str()) != 0) {
    GTEST_SKIP() << "no immutable folders here";
  }
  const CtlRun import = Ctl(keyboard + "import \"" + Fixture("f.tvp") + "\"");
  const CtlRun read = Ctl(keyboard + "read keymap 0");
  std::system(("chattr -i \"" + folder.File("kb") + "\"").c_str());
  EXPECT_EQ(import.status, 1) << import.err;
  EXPECT_EQ(ReadBytes(folder.File("kb/keyboard.bin")), before);
  EXPECT_EQ(read.out.substr(0, 8), "05 00 00") << "the factory table, as kept";

  // Without its lock file, in a folder where none can be made: said as it is.
  std::filesystem::remove(folder.File("kb/keyboard.bin.lock"));
  std::system(("chattr +i \"" + folder.File("kb") + "\"").c_str());
  const CtlRun unlockable = Ctl(keyboard + "profile");
  std::system(("chattr -i \"" + folder.File("kb") + "\"").c_str());
  EXPECT_EQ(unlockable.status, 1);
  EXPECT_NE(unlockable.err.find("cannot make the lock file"), std::string::npos) << unlockable.err;
}
#endif

}  // namespace
}  // namespace tavrel
