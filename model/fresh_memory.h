// Fresh memory about to be filled: a block of some hundred pages otherwise takes
// a page fault per page at its first write, each costing microseconds, where
// the system can map the whole block in one call.
#pragma once
#include <cstddef>

namespace tavrel {

// Maps the whole pages of [start, start + bytes) for writing, as one request to
// the system; what the memory holds is unchanged. Where the system has no such
// request, the pages are mapped as they are first written, as without it.
void MapForWriting(void* start, size_t bytes);

}  // namespace tavrel
