#include "corvex/state_file_lock.h"

#include <fcntl.h>
#include <sys/file.h>
#include <unistd.h>

namespace tavrel::sim {

StateFileLock::StateFileLock(const std::string& statePath) {
  const int fd = open((statePath + ".lock").c_str(), O_RDWR | O_CREAT | O_CLOEXEC, 0666);
  if (fd < 0) return;
  if (flock(fd, LOCK_EX | LOCK_NB) != 0) {
    close(fd);
    return;
  }
  handle_ = fd;
}

StateFileLock::~StateFileLock() {
  if (Held()) close(static_cast<int>(handle_));  // closing lets the lock go
}

}  // namespace tavrel::sim
