/*
 * Applies the glibc malloc tuning and trimming described in the header; with other C libraries
 * both functions do nothing.
 */
#include "platform/memory/HeapPolicy.hpp"

#if defined(__GLIBC__)
#include <malloc.h>
#endif

namespace aster {

void keepFreedHeap() {
#if defined(__GLIBC__)
    mallopt(M_MMAP_THRESHOLD, static_cast<int>(kHeapBlockMax));
    mallopt(M_TRIM_THRESHOLD, static_cast<int>(kRetainedMax));
#endif
}

void releaseFreedHeap() {
#if defined(__GLIBC__)
    malloc_trim(0);
#endif
}

}  // namespace aster
