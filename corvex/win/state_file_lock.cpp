#include "corvex/state_file_lock.h"

#include <windows.h>

#include <filesystem>

namespace tavrel::sim {

// A byte-range lock on the lock file's first byte: another handle, in this
// process or another, cannot take it until this handle is closed, which the
// system does for a process that dies. Under Wine it is also the host's record
// lock, so the native tool sees it.
StateFileLock::StateFileLock(const std::string& statePath) {
  const std::wstring path = std::filesystem::u8path(LockPathOf(statePath)).wstring();
  const HANDLE file =
      CreateFileW(path.c_str(), GENERIC_READ | GENERIC_WRITE, FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE,
                  nullptr, OPEN_ALWAYS, FILE_ATTRIBUTE_NORMAL, nullptr);
  if (file == INVALID_HANDLE_VALUE) return;
  OVERLAPPED range{};
  if (!LockFileEx(file, LOCKFILE_EXCLUSIVE_LOCK | LOCKFILE_FAIL_IMMEDIATELY, 0, 1, 0, &range)) {
    inUse_ = GetLastError() == ERROR_LOCK_VIOLATION;
    CloseHandle(file);
    return;
  }
  handle_ = reinterpret_cast<intptr_t>(file);
}

StateFileLock::~StateFileLock() {
  if (Held()) CloseHandle(reinterpret_cast<HANDLE>(handle_));
}

}  // namespace tavrel::sim
