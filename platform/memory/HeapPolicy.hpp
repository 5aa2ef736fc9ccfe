#pragma once

#include <cstddef>

namespace aster {

/// How the process heap treats large freed blocks. By default the C library serves large blocks
/// with fresh mappings and hands the top of its heap back to the system once enough of it is
/// free; a GL driver that allocates and frees megabytes of vertex data for every draw then
/// faults all of it in again every frame, and whether it does can hang on what else the frame
/// freed last. `keepFreedHeap` has blocks up to `kHeapBlockMax` come from the heap and keeps up
/// to `kRetainedMax` of free heap for reuse, for the whole process; calling it again changes
/// nothing. Nothing happens where the C library has no such settings (or a sanitizer has
/// replaced it).
void keepFreedHeap();

/// Gives the system back every whole page of free heap, wherever it lies: kept free heap is
/// otherwise only ever handed back from the top, and the holes that one screen leaves among
/// another's live blocks stay resident for good, piling up screen after screen. For moments
/// when much has just been freed (a screen left for the next); what the following frames reuse
/// is faulted in again once. Nothing where the C library has no such call.
void releaseFreedHeap();

inline constexpr std::size_t kHeapBlockMax = std::size_t{32} << 20;  // the largest 64-bit glibc takes
inline constexpr std::size_t kRetainedMax = std::size_t{64} << 20;

}  // namespace aster
