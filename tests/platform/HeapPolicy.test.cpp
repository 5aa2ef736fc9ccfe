#include "platform/memory/HeapPolicy.hpp"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <vector>

#include "platform/memory/AddressSanitizer.hpp"

#if defined(__GLIBC__)
#include <malloc.h>
#include <sys/mman.h>
#include <unistd.h>
#endif

namespace aster {
namespace {

#if defined(__GLIBC__) && !ASTER_ADDRESS_SANITIZER

// A driver's per-draw block of several megabytes: from the heap, and still there once freed, so
// the next frame's block of that size reuses pages that are already in memory.
TEST(HeapPolicyTest, ALargeFreedBlockStaysInTheHeapForReuse) {
    keepFreedHeap();
    keepFreedHeap();  // a second call changes nothing
    constexpr std::size_t kSize = std::size_t{8} << 20;
    static_assert(kSize < kHeapBlockMax && kSize < kRetainedMax);

    const struct mallinfo2 before = mallinfo2();
    void* block = std::malloc(kSize);
    ASSERT_NE(block, nullptr);
    std::memset(block, 1, kSize);
    const struct mallinfo2 during = mallinfo2();
    std::free(block);
    const struct mallinfo2 after = mallinfo2();

    EXPECT_EQ(during.hblkhd, before.hblkhd) << "the block got a mapping of its own";
    EXPECT_EQ(after.arena, during.arena) << "freeing the block gave heap back to the system";
    EXPECT_GE(after.fordblks, kSize);
}

// Pages of `block` the system has in memory, of those wholly inside it.
std::size_t residentPages(void* block, std::size_t size) {
    const auto page = static_cast<std::uintptr_t>(sysconf(_SC_PAGESIZE));
    const std::uintptr_t first = (reinterpret_cast<std::uintptr_t>(block) + page - 1) / page * page;
    const std::uintptr_t end = (reinterpret_cast<std::uintptr_t>(block) + size) / page * page;
    std::vector<unsigned char> flags((end - first) / page);
    if (mincore(reinterpret_cast<void*>(first), end - first, flags.data()) != 0) return 0;
    return static_cast<std::size_t>(std::count_if(flags.begin(), flags.end(), [](unsigned char f) { return f & 1; }));
}

// A screen's large block freed under a live one of the next screen: kept for reuse, it stays in
// memory until the release, which hands back all of it but the allocator's own bookkeeping.
TEST(HeapPolicyTest, AReleaseHandsBackFreeHeapThatLiesUnderLiveBlocks) {
    keepFreedHeap();
    constexpr std::size_t kSize = std::size_t{8} << 20;
    auto* block = static_cast<char*>(std::malloc(kSize));
    ASSERT_NE(block, nullptr);
    std::memset(block, 1, kSize);
    void* above = std::malloc(64);
    ASSERT_NE(above, nullptr);
    std::free(block);
    const std::size_t pages = kSize / static_cast<std::size_t>(sysconf(_SC_PAGESIZE));
    EXPECT_GT(residentPages(block, kSize), pages - 4) << "the freed block did not stay for reuse";

    releaseFreedHeap();
    EXPECT_LT(residentPages(block, kSize), 4u);
    std::free(above);
}

#else

TEST(HeapPolicyTest, ALargeFreedBlockStaysInTheHeapForReuse) {
    keepFreedHeap();
    GTEST_SKIP() << "the C library's own allocator is not in use here";
}

TEST(HeapPolicyTest, AReleaseHandsBackFreeHeapThatLiesUnderLiveBlocks) {
    releaseFreedHeap();
    GTEST_SKIP() << "the C library's own allocator is not in use here";
}

#endif

}  // namespace
}  // namespace aster
