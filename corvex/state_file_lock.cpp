#include "corvex/state_file_lock.h"

#include <errno.h>
#include <fcntl.h>
#include <unistd.h>

namespace tavrel::sim {

// A byte-range lock on the open file description: it conflicts with another
// holder in this process too, and with the locks a program under Wine takes on
// the same file (Wine keeps them as the host's record locks), so the native
// tool and the program see each other.
StateFileLock::StateFileLock(const std::string& statePath) {
  const int fd = open(LockPathOf(statePath).c_str(), O_RDWR | O_CREAT | O_CLOEXEC, 0666);
  if (fd < 0) return;
  struct flock range {};
  range.l_type = F_WRLCK;
  range.l_whence = SEEK_SET;
  range.l_start = 0;
  range.l_len = 1;
  if (fcntl(fd, F_OFD_SETLK, &range) != 0) {
    inUse_ = errno == EAGAIN || errno == EACCES;
    close(fd);
    return;
  }
  handle_ = fd;
}

StateFileLock::~StateFileLock() {
  if (Held()) close(static_cast<int>(handle_));  // closing lets the lock go
}

}  // namespace tavrel::sim
