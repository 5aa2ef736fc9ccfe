#pragma once
// The calling thread's CPU time, for the benchmarks' per-phase figures: the rasteriser's and
// mixer's own threads are not in it.
#include <time.h>

namespace bench {

inline double threadCpuMs() {
    timespec t{};
    clock_gettime(CLOCK_THREAD_CPUTIME_ID, &t);
    return static_cast<double>(t.tv_sec) * 1000.0 + static_cast<double>(t.tv_nsec) / 1e6;
}

}  // namespace bench
