// tavrelctl: profile files and the keyboard from the command line, for backup
// scripts and for use without the window. Exit status 0 on success; otherwise
// one line on standard error and a non-zero status.
#include <CLI/CLI.hpp>

#include <cstdio>
#include <filesystem>
#include <iostream>
#include <optional>
#include <string>
#include <vector>

#include "cli/console_ui.h"
#include "cli/key_table_listing.h"
#include "cli/keyboard_reads.h"
#include "cli/profile_dump.h"
#include "cli/simulated_keyboard.h"
#include "device/active_profile.h"
#include "model/text_format.h"
#include "profile/keyboard_snapshot.h"
#include "profile/profile_file.h"
#include "profile/profile_store.h"
#include "sim/keyboard_state_file.h"
#ifdef _WIN32
#include <fcntl.h>
#include <io.h>
#include <windows.h>
// after windows.h, which it needs
#include <shellapi.h>
#endif

namespace tavrel::cli {
namespace {

// Status 2 marks a command line that could not be used: a parse error, or a read area given the
// wrong profile argument.
enum ExitCode : int { kExitOk = 0, kExitFailed = 1, kExitUsage = 2 };

// Every failure path returns through here, with one prefixed line on standard error and status 1.
int Fail(const std::string& message) {
  std::cerr << "tavrelctl: " << message << '\n';
  return kExitFailed;
}

std::string ProgramFolder(const char* argv0) {
  std::error_code error;
  // Uses the Linux link to the running program. Where that link cannot be read, argv0 is made
  // absolute against the current folder. The default state file lives in this folder.
  std::filesystem::path self = std::filesystem::read_symlink("/proc/self/exe", error);
  if (error) self = std::filesystem::absolute(std::filesystem::u8path(argv0), error);
  return self.parent_path().u8string();
}

int Validate(const std::string& path) {
  const Validation validation = CheckProfileFile(path);
  // The verdict goes to standard output either way: "1" when valid, else the result code and the
  // program's fault text. Only the exit status differs.
  if (validation.result == kFileValid) {
    std::cout << "1\n";
    return kExitOk;
  }
  std::cout << validation.result << ' ' << Utf8FromUtf16(FaultText(validation.fault, ConsoleTexts())) << '\n';
  return kExitFailed;
}

// The failure line for a file refused, with the program's own words for why.
std::string Refused(const std::string& path, const FileFault& fault) {
  return path + ": " + Utf8FromUtf16(FaultText(fault, ConsoleTexts()));
}

// Loads a file that passed validation; the failure line otherwise.
std::optional<std::string> LoadValidFile(const std::string& path, ProfileRecord& record) {
  // The return has the opposite of the usual sense: no value means the record loaded, and a value
  // is the line to fail with.
  const Validation loaded = LoadProfileFile(path, record);
  if (loaded.result != kFileValid) return Refused(path, loaded.fault);
  return std::nullopt;
}

int Dump(const std::string& path) {
  ProfileRecord record;
  if (auto failure = LoadValidFile(path, record)) return Fail(*failure);
  // The JSON is indented by two spaces with non-ASCII left unescaped. Invalid UTF-8 in a name or
  // text is replaced instead of raising an error.
  std::cout << DumpProfile(record).dump(2, ' ', false, nlohmann::ordered_json::error_handler_t::replace) << '\n';
  return kExitOk;
}

int New(const std::string& path) { return WriteDefaultProfileFile(path) ? kExitOk : Fail("cannot write " + path); }

// The parsed subcommand, reduced to what RunOnKeyboard needs. Its profile is empty when no profile
// argument was given.
struct KeyboardCommand {
  std::string name;
  std::string file;
  std::string area;
  std::optional<int> profile;
  bool verify = true;  // read back what an upload wrote
};

// The one line that says why an import or apply failed: the program's own
// reason, without the list marks of its message box ("- ...;").
std::string UploadFailure(const ApplyOutcome& outcome, const TextSource& texts) {
  std::string reason = Utf8FromUtf16(UploadFailureReason(outcome.upload, texts));
  // Example: a reason "- no answer;" becomes "the upload failed: no answer".
  if (reason.rfind("- ", 0) == 0) reason.erase(0, 2);
  if (!reason.empty() && reason.back() == ';') reason.pop_back();
  return "the upload failed: " + reason;
}

void PrintWarnings(const ConsoleUi& ui) {
  // Messages the store showed while importing or applying are reported as warnings; they do not
  // change the exit status.
  for (const std::string& message : ui.Messages()) std::cerr << "tavrelctl: warning: " << message << '\n';
}

int RunOnKeyboard(const KeyboardOptions& options, const KeyboardCommand& command) {
  std::string error;
  std::unique_ptr<SimulatedKeyboard> keyboard = SimulatedKeyboard::Open(options, error);
  if (!keyboard) return Fail(error);
  ConsoleTexts texts;
  ConsoleUi ui;
  ProfileStore store(keyboard->State(), keyboard->Commands(), texts, ui, std::string());
  // Set before any command runs, so import and apply both honour --no-verify.
  keyboard->State().verifyUploads = command.verify;

  if (command.name == "snapshot") {
    // The state file is the keyboard's memory; a backup over it would end the keyboard.
    std::error_code error;
    // With an error code, a backup file that does not exist yet compares as not equivalent, so a
    // new file passes.
    if (std::filesystem::equivalent(std::filesystem::u8path(command.file), std::filesystem::u8path(options.statePath),
                                    error)) {
      return Fail(command.file + " is the keyboard's own state file; choose another file for the backup");
    }
    switch (KeyboardSnapshot(keyboard->State(), keyboard->Commands(), texts, command.file)) {
      case kSnapshotWritten: return kExitOk;
      case kSnapshotUnreadable: return Fail("cannot read the keyboard; nothing was written");
      case kSnapshotMacrosUnreadable:
        return Fail("cannot read the keyboard's macros (its macro area is damaged); nothing was written");
      // Falls out of the switch to the write failure below.
      case kSnapshotNotWritten: break;
    }
    return Fail("cannot write " + command.file);
  }
  if (command.name == "import" || command.name == "apply") {
    ProfileRecord record;
    if (auto failure = LoadValidFile(command.file, record)) return Fail(*failure);
    ApplyOutcome outcome;
    if (command.name == "import") {
      FileFault refusal;
      // A refused record is reported with the program's reason; any other outcome goes on to the
      // upload check.
      if (store.ImportRecord(std::move(record), &outcome, &refusal) == ProfileStore::kImportRefused) {
        return Fail(Refused(command.file, refusal));
      }
    } else {
      // Apply writes what the shared state holds, so the file's record replaces it there first.
      keyboard->State().record.Edit([&](ProfileRecord& held) { held = std::move(record); });
      outcome = store.Apply();
    }
    if (!outcome.Done()) return Fail(UploadFailure(outcome, texts));
    PrintWarnings(ui);
    return kExitOk;
  }
  if (command.name == "profile") {
    if (!command.profile) {
      // A negative result means the keyboard could not be read.
      const int active = store.GetActiveProfile();
      if (active < 0) return Fail("cannot read the active profile");
      std::cout << active << '\n';
      return kExitOk;
    }
    store.SwitchProfile(*command.profile);
    // SwitchProfile reports nothing itself; success is judged by the active profile the shared
    // state now holds.
    if (keyboard->State().activeProfile != *command.profile) return Fail("the keyboard did not switch profiles");
    return kExitOk;
  }
  if (command.name == "keys") {
    // The record as the window would read it, beside the bytes it came from.
    ProfileRecord record;
    KeyMap table{};
    // keys requires P, so the default is never used here.
    const int profile = command.profile.value_or(0);
    // The raw table is read only after the decoded record was read. Either failure gives the same
    // message.
    if (ReadKeyboard(keyboard->State(), keyboard->Commands(), texts, record) == KeyboardRead::kUnreadable ||
        keyboard->Commands().ReadKeyMap(table.data(), profile) != device::kDone) {
      return Fail("cannot read the keyboard's key tables");
    }
    // The factory map comes from the mirror, which the connection worker filled while the keyboard
    // was opened.
    std::cout << KeyTableListing(table, keyboard->State().mirror.DefaultKeyMap(), record, profile, texts);
    return kExitOk;
  }
  // read
  if (AreaTakesProfile(command.area) != command.profile.has_value()) {
    std::cerr << "tavrelctl: " << command.area << (command.profile ? " takes no profile" : " needs a profile 0, 1 or 2")
              << '\n';
    return kExitUsage;
  }
  std::vector<uint8_t> bytes;
  // Areas without a profile ignore the zero passed here.
  const int result = ReadKeyboardArea(keyboard->Commands(), command.area, command.profile.value_or(0), bytes);
  if (result != device::kDone) return Fail("cannot read " + command.area + " (result " + std::to_string(result) + ")");
  std::cout << HexLines(bytes);
  return kExitOk;
}

int Run(int argc, char** argv) {
  CLI::App app{"Profile files and the keyboard from the command line.", "tavrelctl"};
  // Exactly one subcommand is allowed. fallthrough lets global options such as --keyboard also be
  // given after it.
  app.require_subcommand(1);
  app.fallthrough();
  KeyboardOptions keyboard;
  // The default state file sits beside the program and is replaced if --keyboard is given.
  keyboard.statePath = sim::DefaultKeyboardStatePath(ProgramFolder(argv[0]));
  // Plain ints for the parser. They become the optional fields below only when their options were
  // given.
  int capacity = 0, active = 0;
  app.add_option("--keyboard", keyboard.statePath, "state file of the simulated keyboard");
  auto* capacityOption = app.add_option("--capacity", capacity, "macro capacity of a new keyboard, in 128-byte units")
                             ->check(CLI::Range(0, 255));
  auto* activeOption = app.add_option("--active", active, "active profile of a new keyboard")->check(CLI::Range(0, 2));
  app.add_option("--trace", keyboard.tracePath, "append every report sent and received to this file");
  bool noVerify = false;
  app.add_flag("--no-verify", noVerify, "do not read back what an import or apply wrote");

  std::string file;
  KeyboardCommand command;
  int profile = 0;
  auto* validate = app.add_subcommand("validate", "check a profile file");
  auto* dump = app.add_subcommand("dump", "print a profile file as JSON");
  auto* create = app.add_subcommand("new", "write the default profile file");
  auto* snapshot = app.add_subcommand("snapshot", "read the keyboard into a profile file");
  auto* import = app.add_subcommand("import", "write all three profiles and the macros of a file to the keyboard");
  auto* apply = app.add_subcommand("apply", "write the keyboard's active profile and the macros of a file");
  // The six file commands share one FILE variable; only one of them can be parsed.
  for (auto* sub : {validate, dump, create, snapshot, import, apply}) sub->add_option("FILE", file)->required();
  auto* profileCommand = app.add_subcommand("profile", "print the active profile, or switch to profile N");
  auto* profileOption = profileCommand->add_option("N", profile)->check(CLI::Range(0, 2));
  auto* read = app.add_subcommand("read", "print an area of the keyboard's memory in hex");
  read->add_option("AREA", command.area)
      ->required()
      ->check(CLI::IsMember({"settings", "lighting", "usersets", "keymap", "default-keymap", "macro-area"}));
  // Optional here; RunOnKeyboard checks it against the area.
  auto* readProfile = read->add_option("P", profile)->check(CLI::Range(0, 2));
  auto* keys = app.add_subcommand("keys", "print what each key position of profile P plays");
  auto* keysProfile = keys->add_option("P", profile)->required()->check(CLI::Range(0, 2));

  try {
    app.parse(argc, argv);
  } catch (const CLI::CallForHelp& e) {
    // Lets CLI11 print the help and choose the status.
    return app.exit(e);
  } catch (const CLI::ParseError& e) {
    std::cerr << "tavrelctl: " << e.what() << '\n';
    return kExitUsage;
  }

  // The file-only commands return before the keyboard is opened, so they never touch its state
  // file or lock.
  if (validate->parsed()) return Validate(file);
  if (dump->parsed()) return Dump(file);
  if (create->parsed()) return New(file);
  if (*capacityOption) keyboard.capacityUnits = capacity;
  if (*activeOption) keyboard.activeProfile = active;
  // front() is the single parsed subcommand.
  command.name = app.get_subcommands().front()->get_name();
  command.verify = !noVerify;
  command.file = file;
  // All three P arguments write the same variable. Without one, profile stays empty, which for the
  // profile command means printing the active profile.
  if (*profileOption || *readProfile || *keysProfile) command.profile = profile;
  return RunOnKeyboard(keyboard, command);
}

// The arguments in UTF-8. Windows hands a program its arguments in the
// system's code page, where most letters of a user's paths have no place: the
// wide command line holds them all.
std::vector<std::string> Utf8Arguments(int argc, char** argv) {
#ifdef _WIN32
  // On Windows, argc and argv are ignored: the wide command line is split again and each argument
  // is converted from UTF-16. When splitting fails, the list is empty.
  static_cast<void>(argc);
  static_cast<void>(argv);
  std::vector<std::string> arguments;
  int count = 0;
  if (LPWSTR* wide = CommandLineToArgvW(GetCommandLineW(), &count)) {
    for (int i = 0; i < count; ++i) arguments.push_back(Utf8FromUtf16(reinterpret_cast<const char16_t*>(wide[i])));
    // Frees the array that the split allocated.
    LocalFree(wide);
  }
  return arguments;
#else
  return std::vector<std::string>(argv, argv + argc);
#endif
}

}  // namespace
}  // namespace tavrel::cli

int main(int argc, char** argv) {
#ifdef _WIN32
  // Scripts get the same bytes on every platform: lines end in "\n".
  _setmode(_fileno(stdout), _O_BINARY);
  // Binary mode stops the C runtime turning each newline into CRLF on either stream.
  _setmode(_fileno(stderr), _O_BINARY);
#endif
  try {
    std::vector<std::string> arguments = tavrel::cli::Utf8Arguments(argc, argv);
    std::vector<char*> pointers;
    // The pointers point into arguments, which outlives the call to Run.
    for (std::string& argument : arguments) pointers.push_back(argument.data());
    return tavrel::cli::Run(static_cast<int>(pointers.size()), pointers.data());
  } catch (const std::exception& e) {
    return tavrel::cli::Fail(e.what());
  } catch (...) {
    return tavrel::cli::Fail("unexpected failure");
  }
}
