#include "testkit/win/start_process.h"

namespace tavrel::test {
namespace {

constexpr int kStartTries = 3;
constexpr DWORD kPauseBetweenTriesMs = 200;

}  // namespace

bool StartProcess(std::wstring commandLine, PROCESS_INFORMATION& process, const wchar_t* folder,
                  const STARTUPINFOW* startup) {
  STARTUPINFOW plain{};
  plain.cb = sizeof plain;
  STARTUPINFOW used = startup ? *startup : plain;
  const BOOL inherit = (used.dwFlags & STARTF_USESTDHANDLES) != 0;
  for (int attempt = 0; attempt < kStartTries; ++attempt) {
    if (attempt > 0) Sleep(kPauseBetweenTriesMs);
    // The system may write into the command line, so each try has a fresh copy.
    std::wstring line = commandLine;
    if (CreateProcessW(nullptr, line.data(), nullptr, nullptr, inherit, 0, nullptr, folder, &used, &process)) {
      return true;
    }
  }
  return false;
}

}  // namespace tavrel::test
