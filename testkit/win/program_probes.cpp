/*
 * Reads and checks what a running copy shows or has sent. It parses the keyboard's wire-log lines
 * into vendor reports and lays their bytes out, looks up language texts, and reads message boxes
 * and another process's tooltips. It also compares a button's pixels with skin images, writes test
 * profiles, and keeps the stored language choice. WaitForUpload polls a supplied log source until
 * an End command has been sent and the log has stopped growing. StoredLanguageChoice reads the
 * registry value when it is made and puts it back, or deletes it, when it is destroyed.
 */
#include "testkit/win/program_probes.h"

#include <commctrl.h>
#include <gdiplus.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <sstream>

#include "model/text_format.h"
#include "profile/profile_file.h"
#include "shell/win/settings_store.h"
#include "shell/win/win32_text.h"
#include "testkit/win/program_driver.h"

namespace tavrel::test {

std::vector<Report> Reports(const std::vector<std::string>& log) {
  std::vector<Report> reports;
  for (const std::string& line : log) {
    const bool sent = line.rfind("-> vendor ", 0) == 0;
    // The two prefixes are the same length, so substr(10) fits both directions.
    if (!sent && line.rfind("<- vendor ", 0) != 0) continue;
    std::istringstream in(line.substr(10));
    std::vector<uint8_t> bytes;
    for (std::string hex; in >> hex;) bytes.push_back(static_cast<uint8_t>(std::stoul(hex, nullptr, 16)));
    // Lines shorter than the 8-byte header are skipped.
    if (bytes.size() < 8) continue;
    // Header bytes 3 to 6 fill the report's fields in order; the 16-bit field is little-endian, so
    // bytes 0x10 0x02 give 0x0210 = 528.
    Report report{sent, bytes[3], bytes[4], bytes[5] | (bytes[6] << 8), {}};
    // The payload starts at byte 8 and is capped at the stated length and at what the line holds:
    // 20 bytes with length 64 give 12.
    report.data.assign(bytes.begin() + 8, bytes.begin() + 8 + std::min<size_t>(report.length, bytes.size() - 8));
    reports.push_back(report);
  }
  return reports;
}

// The bytes of one command's reports laid out by their offsets.
std::vector<uint8_t> Image(const std::vector<Report>& reports, bool sent, uint8_t command, size_t size) {
  // 0xEE marks every position no report wrote.
  std::vector<uint8_t> image(size, 0xEE);
  for (const Report& r : reports) {
    if (r.sent != sent || r.command != command) continue;
    // A later report overwrites an earlier one at the same offsets; bytes beyond `size` are
    // dropped.
    for (size_t i = 0; i < r.data.size() && r.offset + i < size; ++i) image[r.offset + i] = r.data[i];
  }
  return image;
}

std::vector<uint8_t> SentCommands(const std::vector<Report>& reports) {
  std::vector<uint8_t> commands;
  for (const Report& r : reports) {
    // Only runs of the same command are folded: sent commands 1,1,3,3,2 give 1,3,2.
    if (r.sent && (commands.empty() || commands.back() != r.command)) commands.push_back(r.command);
  }
  return commands;
}

std::wstring LanguageText(const char* key, const wchar_t* file) {
  wchar_t text[512] = {};
  const std::wstring path = ProgramDriver::BinFolder() + file;
  // The key is widened byte by byte, so it must be ASCII. A missing key gives an empty text, and
  // the text is cut at 511 characters.
  GetPrivateProfileStringW(L"TEXT", std::wstring(key, key + strlen(key)).c_str(), L"", text, 512, path.c_str());
  return text;
}

std::wstring RestoreRefusedText(const std::wstring& path, const char* whyKey, const std::vector<long long>& numbers) {
  std::u16string why = ToU16(LanguageText(whyKey));
  const std::u16string separator = ToU16(LanguageText("NUMBER_GROUP_SEPARATOR"));
  // Each number goes into the reason in turn, grouped with the language's separator.
  for (const long long number : numbers) why = FormatNumber(why, number, separator);
  return ToWide(FormatTexts(ToU16(LanguageText("MAIN_PROMPT_INPORT")), {ToU16(path), why}));
}

std::wstring MessageText(HWND box) {
  wchar_t text[1024] = {};
  // Reads the box's control with id 0xFFFF, cut at 1023 characters.
  GetDlgItemTextW(box, 0xFFFF, text, 1024);
  return text;
}

bool WaitForUpload(const std::function<std::vector<std::string>()>& wireLog, DWORD timeoutMs) {
  size_t lastSize = 0;
  int steady = 0;
  return Poll(
      [&] {
        const std::vector<std::string> log = wireLog();
        const std::vector<uint8_t> commands = SentCommands(Reports(log));
        const bool ended = std::find(commands.begin(), commands.end(), 2 /* End */) != commands.end();
        // Counts the polls in a row without a new line; any growth starts the count again at 0.
        steady = log.size() == lastSize ? steady + 1 : 0;
        lastSize = log.size();
        // Half a second without a new line (reads 20 ms apart): the read-back has ended too.
        return ended && steady >= 25;
      },
      timeoutMs);
}

std::string Utf8(const std::wstring& text) {
  // Length -1 makes the size include the terminating null, which pop_back then removes; an empty
  // text gives an empty string.
  std::string out(WideCharToMultiByte(CP_UTF8, 0, text.c_str(), -1, nullptr, 0, nullptr, nullptr), '\0');
  WideCharToMultiByte(CP_UTF8, 0, text.c_str(), -1, out.data(), static_cast<int>(out.size()), nullptr, nullptr);
  out.pop_back();
  return out;
}

std::wstring TooltipOf(const PROCESS_INFORMATION& program, HWND button) {
  const HANDLE process = program.hProcess;
  const DWORD processId = program.dwProcessId;
  // Every tooltip window of the process counts, hidden ones included.
  const std::vector<HWND> tips = ProgramDriver::WindowsOf(processId, TOOLTIPS_CLASSW, false);
  constexpr size_t kChars = 512;
  // TTM_GETTEXTW reads its pointers in the other process, so the tool info and the text buffer
  // share one block allocated there, the text right after the struct.
  auto* remote = static_cast<uint8_t*>(
      VirtualAllocEx(process, nullptr, sizeof(TTTOOLINFOW) + kChars * sizeof(wchar_t), MEM_COMMIT, PAGE_READWRITE));
  if (!remote) return L"";
  std::wstring found;
  for (HWND tip : tips) {
    TTTOOLINFOW tool{};
    tool.cbSize = TTTOOLINFOW_V2_SIZE;
    tool.hwnd = button;
    tool.uId = 1;
    tool.lpszText = reinterpret_cast<wchar_t*>(remote + sizeof tool);
    wchar_t text[kChars] = {};
    WriteProcessMemory(process, remote, &tool, sizeof tool, nullptr);
    // The remote text is zeroed on every round, so text left by an earlier tooltip window cannot
    // count.
    WriteProcessMemory(process, remote + sizeof tool, text, sizeof text, nullptr);
    SendMessageW(tip, TTM_GETTEXTW, kChars, reinterpret_cast<LPARAM>(remote));
    ReadProcessMemory(process, remote + sizeof tool, text, sizeof text, nullptr);
    // Makes sure the text ends with a null even when the buffer came back full.
    text[kChars - 1] = 0;
    // The first tooltip window that knows a text for the button wins.
    if (text[0]) {
      found = text;
      break;
    }
  }
  // The remote block is freed on every path once it exists.
  VirtualFreeEx(process, remote, 0, MEM_RELEASE);
  return found;
}

bool LooksSelected(HWND button) {
  RECT area{};
  GetWindowRect(button, &area);
  RECT inParent = area;
  // Screen coordinates become the parent's client coordinates, which are used as positions within
  // the skin images.
  MapWindowPoints(nullptr, GetParent(button), reinterpret_cast<POINT*>(&inParent), 2);
  const int width = area.right - area.left, height = area.bottom - area.top;
  std::vector<COLORREF> shown;
  {
    const WindowDc screen(nullptr);
    // Takes every second pixel both ways: a 40x20 button gives 20x10 = 200 samples.
    for (int y = 0; y < height; y += 2) {
      for (int x = 0; x < width; x += 2) shown.push_back(GetPixel(screen.Get(), area.left + x, area.top + y));
    }
  }

  Gdiplus::GdiplusStartupInput input;
  ULONG_PTR token = 0;
  Gdiplus::GdiplusStartup(&token, &input, nullptr);
  long long distance[2] = {0, 0};
  const wchar_t* files[2] = {L"Skins\\main_normal.jpg", L"Skins\\main_disable.jpg"};
  for (int f = 0; f < 2; ++f) {
    Gdiplus::GpBitmap* picture = nullptr;
    // A file that does not load leaves `picture` null, and then each pixel of that image reads as
    // 0.
    Gdiplus::DllExports::GdipCreateBitmapFromFile((ProgramDriver::BinFolder() + files[f]).c_str(), &picture);
    size_t i = 0;
    for (int y = 0; y < height; y += 2) {
      for (int x = 0; x < width; x += 2, ++i) {
        Gdiplus::ARGB argb = 0;
        if (picture) Gdiplus::DllExports::GdipBitmapGetPixel(picture, inParent.left + x, inParent.top + y, &argb);
        const COLORREF c = shown[i];
        // Adds up the absolute red, green and blue differences over all samples.
        distance[f] += std::abs(int((argb >> 16) & 0xFF) - int(GetRValue(c))) +
                       std::abs(int((argb >> 8) & 0xFF) - int(GetGValue(c))) +
                       std::abs(int(argb & 0xFF) - int(GetBValue(c)));
      }
    }
    if (picture) Gdiplus::DllExports::GdipDisposeImage(picture);
  }
  Gdiplus::GdiplusShutdown(token);
  // Closer to the disabled image than to the normal one means selected; a tie gives false.
  return distance[1] < distance[0];
}

void GiveMacrosTooLargeForTheKeyboard(ProfileRecord& record) {
  // 100 macros with ids 1 to 100, each with an action count of 40.
  record.macros.assign(100, MacroRecord{});
  for (size_t i = 0; i < record.macros.size(); ++i) {
    record.macros[i].id = static_cast<uint16_t>(i + 1);
    record.macros[i].actionCount = 40;
  }
}

std::wstring WriteChangedProfile(const std::wstring& folder, const wchar_t* name,
                                 const std::function<void(ProfileRecord&)>& change) {
  ProfileRecord record;
  // Starts from the default record, so `change` only has to touch what the test needs.
  BuildDefaultRecord(record);
  change(record);
  const std::wstring path = folder + name;
  // A write failure is recorded, but the path is still returned.
  EXPECT_TRUE(WriteProfileFile(record, Utf8(path)));
  return path;
}

StoredLanguageChoice::StoredLanguageChoice() {
  // Creates the key when it is missing and opens it for reading and writing.
  RegCreateKeyExW(HKEY_CURRENT_USER, kSettingsKeyPath, 0, nullptr, 0, KEY_READ | KEY_WRITE, nullptr, key_.Receive(),
                  nullptr);
  DWORD size = sizeof stored_;
  // hadStored_ holds only when the value could be read into a DWORD.
  hadStored_ = RegQueryValueExW(key_.Get(), L"dwLanguageId", nullptr, nullptr, reinterpret_cast<BYTE*>(&stored_),
                                &size) == ERROR_SUCCESS;
}

StoredLanguageChoice::~StoredLanguageChoice() {
  if (hadStored_) {
    // Puts back the value that was there when this object was made.
    RegSetValueExW(key_.Get(), L"dwLanguageId", 0, REG_DWORD, reinterpret_cast<const BYTE*>(&stored_), sizeof stored_);
  } else {
    // No value existed before, so any value the test stored is removed.
    Forget();
  }
}

DWORD StoredLanguageChoice::Get() const {
  DWORD id = 0;
  DWORD size = sizeof id;
  // Gives 0 when the value is missing or cannot be read.
  RegQueryValueExW(key_.Get(), L"dwLanguageId", nullptr, nullptr, reinterpret_cast<BYTE*>(&id), &size);
  return id;
}

void StoredLanguageChoice::Forget() const { RegDeleteValueW(key_.Get(), L"dwLanguageId"); }

}  // namespace tavrel::test
