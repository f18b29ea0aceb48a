// state_lock_holder.exe STATE MS: takes the lock of a keyboard state file as
// the program does, says "held" (or "not held"), and keeps it for MS ms.
#include <windows.h>

#include <cstdio>
#include <cstdlib>

#include "corvex/state_file_lock.h"

int main(int argc, char** argv) {
  if (argc != 3) return 2;
  tavrel::sim::StateFileLock lock(argv[1]);
  std::printf(lock.Held() ? "held\n" : "not held\n");
  std::fflush(stdout);
  Sleep(static_cast<DWORD>(std::atoi(argv[2])));
  return lock.Held() ? 0 : 1;
}
