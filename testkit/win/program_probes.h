// What the program tests read off the running program and its keyboard: the
// command reports of the wire log, language texts, message-box texts and a key
// button's tooltip.
#pragma once
#include <windows.h>

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "model/profile_record.h"
#include "shell/win/win32_handles.h"
#include "testkit/win/poll.h"

namespace tavrel::test {

// One command report of the wire log: its command, offset and data.
struct Report {
  bool sent;
  uint8_t command;
  int length;
  int offset;
  std::vector<uint8_t> data;
};
std::vector<Report> Reports(const std::vector<std::string>& log);
// The bytes of one command's reports laid out by their offsets (0xEE where none came).
std::vector<uint8_t> Image(const std::vector<Report>& reports, bool sent, uint8_t command, size_t size);
// The commands sent, a run of one command counted once.
std::vector<uint8_t> SentCommands(const std::vector<Report>& reports);

// A text of a language file's TEXT section (the English one unless named).
std::wstring LanguageText(const char* key, const wchar_t* file = L"Lang0409.ini");
// The one message of a refused restore: the file, and the text `whyKey` with
// its numbers put in, grouped as the language groups them.
std::wstring RestoreRefusedText(const std::wstring& path, const char* whyKey,
                                const std::vector<long long>& numbers = {});
// The text of a message box.
std::wstring MessageText(HWND box);
// The tooltip text of a button's tool, read from inside the program's process.
std::wstring TooltipOf(const PROCESS_INFORMATION& program, HWND button);

// Whether a skinned button of the main window shows its selected picture
// (main_disable.jpg for the profile and report-rate buttons) rather than its
// normal one, as drawn on the screen.
bool LooksSelected(HWND button);
// Waits until the wire log holds a finished upload (its End) and has stopped
// growing (the upload's read-back is done too).
bool WaitForUpload(const std::function<std::vector<std::string>()>& wireLog, DWORD timeoutMs = 30000);
std::string Utf8(const std::wstring& text);
// Gives the record 100 macros of 40 actions: 16 + 100 x (2 + 4 + 40 x 4) =
// 16,616 bytes of macro memory even without their names, where a factory-new
// keyboard holds 8,192.
void GiveMacrosTooLargeForTheKeyboard(ProfileRecord& record);
constexpr long long kTooLargeMacroBytes = 16616, kFactoryMacroCapacity = 8192;
// Writes folder + name as a profile file of the default record with `change`
// made to it; its path.
std::wstring WriteChangedProfile(const std::wstring& folder, const wchar_t* name,
                                 const std::function<void(ProfileRecord&)>& change);

// The program's stored language choice ("dwLanguageId" in its settings key),
// put back as it was (or removed, when there was none) when this goes.
class StoredLanguageChoice {
 public:
  StoredLanguageChoice();
  ~StoredLanguageChoice();
  StoredLanguageChoice(const StoredLanguageChoice&) = delete;
  StoredLanguageChoice& operator=(const StoredLanguageChoice&) = delete;
  DWORD Get() const;  // 0 when none is stored
  void Forget() const;

 private:
  RegistryKey key_;
  DWORD stored_ = 0;
  bool hadStored_ = false;
};

}  // namespace tavrel::test
