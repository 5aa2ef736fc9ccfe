#include "platform/memory/HeapPolicy.hpp"

#include <gtest/gtest.h>

#include <cstdlib>
#include <cstring>

#include "platform/memory/AddressSanitizer.hpp"

#if defined(__GLIBC__)
#include <malloc.h>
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

#else

TEST(HeapPolicyTest, ALargeFreedBlockStaysInTheHeapForReuse) {
    keepFreedHeap();
    GTEST_SKIP() << "the C library's own allocator is not in use here";
}

#endif

}  // namespace
}  // namespace aster
