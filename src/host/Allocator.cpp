#include "Allocator.h"

#if defined(__GLIBC__)
#include <malloc.h>
#endif

namespace corvane::host {

void tuneAllocator()
{
#if defined(__GLIBC__)
    // glibc's own starting bound; setting it explicitly turns its growth off.
    mallopt(M_MMAP_THRESHOLD, 128 * 1024);
    // The main arena and one for every other thread.
    mallopt(M_ARENA_MAX, 2);
#endif
}

} // namespace corvane::host
