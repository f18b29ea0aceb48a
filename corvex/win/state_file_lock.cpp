#include "corvex/state_file_lock.h"

#include <windows.h>

#include <filesystem>

namespace tavrel::sim {

// A file opened without sharing is the lock: nobody else can open it until
// its handle is closed, which the system does for a process that dies.
StateFileLock::StateFileLock(const std::string& statePath) {
  const std::wstring path = std::filesystem::u8path(statePath + ".lock").wstring();
  const HANDLE file = CreateFileW(path.c_str(), GENERIC_READ | GENERIC_WRITE, 0, nullptr, OPEN_ALWAYS,
                                  FILE_ATTRIBUTE_NORMAL, nullptr);
  if (file != INVALID_HANDLE_VALUE) handle_ = reinterpret_cast<intptr_t>(file);
}

StateFileLock::~StateFileLock() {
  if (Held()) CloseHandle(reinterpret_cast<HANDLE>(handle_));
}

}  // namespace tavrel::sim
