#include "model/fresh_memory.h"

#include <cstdint>

#ifdef __linux__
#include <sys/mman.h>
#include <unistd.h>
#endif

namespace tavrel {

#ifdef __linux__
#ifndef MADV_POPULATE_WRITE
#define MADV_POPULATE_WRITE 23  // Linux 5.14; older kernels refuse it and nothing changes
#endif

void MapForWriting(void* start, size_t bytes) {
  static const uintptr_t page = static_cast<uintptr_t>(sysconf(_SC_PAGESIZE));
  // The request takes whole pages; a partial one at either end is left to the
  // first write.
  const uintptr_t from = (reinterpret_cast<uintptr_t>(start) + page - 1) & ~(page - 1);
  const uintptr_t to = (reinterpret_cast<uintptr_t>(start) + bytes) & ~(page - 1);
  if (to <= from) return;
  // A block whose first whole page is mapped was used before: it is mapped
  // already, and asking again would only cost.
  unsigned char mapped = 0;
  if (mincore(reinterpret_cast<void*>(from), page, &mapped) == 0 && (mapped & 1) != 0) return;
  madvise(reinterpret_cast<void*>(from), to - from, MADV_POPULATE_WRITE);
}
#else
void MapForWriting(void*, size_t) {}
#endif

}  // namespace tavrel
