// One process at a time uses a simulated keyboard's state file: the window's
// library for as long as the program runs, or one tavrelctl command. Each
// keeps the keyboard's memory and saves it after writes, so a second user
// would silently undo the first one's writes. The lock is the operating
// system's, on "<state file>.lock" beside the file the path names through any
// links (so a second name of the file finds the same lock), and a process that
// dies lets it go.
#pragma once
#include <cstdint>
#include <string>

#include "model/file_io.h"

namespace tavrel::sim {

// "<file>.lock" for the file the path names.
inline std::string LockPathOf(const std::string& statePath) { return ResolvedPath(statePath) + ".lock"; }

class StateFileLock {
 public:
  // Tries once; Held() says whether the lock is this object's.
  explicit StateFileLock(const std::string& statePath);
  ~StateFileLock();
  StateFileLock(const StateFileLock&) = delete;
  StateFileLock& operator=(const StateFileLock&) = delete;

  bool Held() const { return handle_ != kNone; }
  // Not held because another holder has it (rather than because the lock file
  // could not be made at all).
  bool InUse() const { return inUse_; }

 private:
  bool inUse_ = false;
  static constexpr intptr_t kNone = -1;
  intptr_t handle_ = kNone;  // a file descriptor, or a Windows file handle
};

}  // namespace tavrel::sim
