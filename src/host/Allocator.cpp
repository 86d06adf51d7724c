#include "Allocator.h"

#if defined(__GLIBC__)
#include <malloc.h>
#endif

namespace corvane::host {

void returnLargeBlocksWhenFreed()
{
#if defined(__GLIBC__)
    // glibc's own starting bound; setting it explicitly turns its growth off.
    mallopt(M_MMAP_THRESHOLD, 128 * 1024);
#endif
}

} // namespace corvane::host
