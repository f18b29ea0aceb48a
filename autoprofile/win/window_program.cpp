/*
 * Gives a window's process id, its program's file name and its title, and lists the programs
 * showing titled windows. ProgramsWithWindows walks every top-level window, skipping hidden,
 * untitled and own ones, then sorts case-insensitively and drops repeats by SameName.
 */
#include "autoprofile/win/window_program.h"

#include <algorithm>
#include <iterator>

#include "autoprofile/app_rules.h"
#include "shell/win/win32_handles.h"
#include "shell/win/win32_text.h"

namespace tavrel {

DWORD ProcessOfWindow(HWND window) {
  DWORD process = 0;
  GetWindowThreadProcessId(window, &process);
  return process;
}

std::u16string ProgramOfWindow(HWND window) {
  const KernelHandle process(OpenProcess(PROCESS_QUERY_LIMITED_INFORMATION, FALSE, ProcessOfWindow(window)));
  if (!process) return {};
  wchar_t path[MAX_PATH * 2] = L"";
  // Passes the capacity in; on success the call sets size to the path's length without the
  // terminator, so the string below takes exactly the path.
  DWORD size = static_cast<DWORD>(std::size(path));
  const bool read = QueryFullProcessImageNameW(process.Get(), 0, path, &size) != FALSE;
  return read ? autoprofile::ProgramFileName(ToU16(std::wstring(path, size))) : std::u16string();
}

std::u16string TitleOfWindow(HWND window) {
  // For another process's window this reads the title the system keeps,
  // without a WM_GETTEXT; the program's own windows are never asked.
  wchar_t title[260] = L"";
  const int length = GetWindowTextW(window, title, static_cast<int>(std::size(title)));
  // Zero means no title or a failure; titles are cut to 259 characters.
  return ToU16(std::wstring(title, length > 0 ? length : 0));
}

std::vector<std::u16string> ProgramsWithWindows() {
  struct Found {
    DWORD self;
    std::vector<std::u16string> programs;
  } found{GetCurrentProcessId(), {}};
  EnumWindows(
      [](HWND window, LPARAM data) -> BOOL {
        auto& found = *reinterpret_cast<Found*>(data);
        // These checks come before ProgramOfWindow's OpenProcess, so skipped windows never open a
        // process.
        if (!IsWindowVisible(window) || GetWindowTextLengthW(window) == 0) return TRUE;
        if (ProcessOfWindow(window) == found.self) return TRUE;
        std::u16string program = ProgramOfWindow(window);
        if (!program.empty()) found.programs.push_back(std::move(program));
        return TRUE;
      },
      reinterpret_cast<LPARAM>(&found));
  auto& programs = found.programs;
  // std::unique drops only adjacent entries, so this sort must bring equal names together first.
  std::sort(programs.begin(), programs.end(), [](const std::u16string& a, const std::u16string& b) {
    return _wcsicmp(ToWide(a).c_str(), ToWide(b).c_str()) < 0;
  });
  programs.erase(std::unique(programs.begin(), programs.end(), autoprofile::SameName), programs.end());
  return programs;
}

}  // namespace tavrel
