#include "platform/memory/HeapPolicy.hpp"

#if defined(__GLIBC__)
#include <malloc.h>
#endif

namespace aster {

void keepFreedHeap() {
#if defined(__GLIBC__)
    [[maybe_unused]] static const bool applied = mallopt(M_MMAP_THRESHOLD, static_cast<int>(kHeapBlockMax)) == 1 &&
                                                 mallopt(M_TRIM_THRESHOLD, static_cast<int>(kRetainedMax)) == 1;
#endif
}

}  // namespace aster
