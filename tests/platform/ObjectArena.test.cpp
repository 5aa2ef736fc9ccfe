/*
 * Exercises ObjectArena and ObjectAllocator, the std allocator built on it. Blocks of many sizes
 * are shown not to overlap by filling each one with its own mark byte and reading it back. Other
 * tests check each block's alignment, that a freed block is reused only within its size class,
 * that zero and oversize requests are refused, that several threads can allocate and free at once,
 * and that shared objects too large for the arena still work through the allocator.
 */
#include "platform/memory/ObjectArena.hpp"

#include <gtest/gtest.h>

#include <cstdint>
#include <cstring>
#include <thread>
#include <vector>

#include "platform/memory/ObjectAllocator.hpp"

namespace aster {
namespace {

// One handed-out block and the byte it is filled with; the mark shows whose write landed where.
struct Block {
    unsigned char* data;
    std::size_t size;
    unsigned char mark;
};

/// Fills every block with its own mark, then checks that no other block wrote over it.
void expectApart(const std::vector<Block>& blocks) {
    // Every block is written before any block is checked, so an overlap shows up as a later
    // block's mark inside an earlier one.
    for (const auto& block : blocks) std::memset(block.data, block.mark, block.size);
    for (const auto& block : blocks) {
        for (std::size_t i = 0; i < block.size; ++i) {
            if (block.data[i] != block.mark) {
                // Returns at the first bad byte, so one overlap reports one failure rather than
                // thousands.
                ADD_FAILURE() << "a block of " << block.size << " bytes was overwritten";
                return;
            }
        }
    }
}

TEST(ObjectArena, BlocksOfEverySizeLieApartAcrossChunks) {
    ObjectArena arena;
    std::vector<Block> blocks;
    // 40 000 blocks of 1 KB fill more than one chunk.
    const std::pair<std::size_t, int> sizes[] = {{1, 3000}, {8, 9000}, {9, 9000}, {72, 2000}, {880, 200},
                                                 {1024, 40000}};
    unsigned char mark = 1;
    for (const auto& [size, count] : sizes) {
        for (int i = 0; i < count; ++i) {
            auto* data = static_cast<unsigned char*>(arena.allocate(size));
            ASSERT_NE(data, nullptr);
            blocks.push_back({data, size, mark});
            // Marks cycle through 1 to 250 (250 % 250 + 1 gives 1), so neighbouring blocks always
            // differ, and 0 is never used as a mark.
            mark = static_cast<unsigned char>(mark % 250 + 1);
        }
    }
    expectApart(blocks);
    for (const auto& block : blocks) arena.deallocate(block.data, block.size);
}

TEST(ObjectArena, AlignsBlocksToTheirSize) {
    ObjectArena arena;
    // Each pair is a request size and the alignment expected for it. Sizes that are multiples of
    // 16 must sit on 16-byte boundaries; the other sizes need 8.
    const std::pair<std::size_t, std::uintptr_t> cases[] = {{8, 8}, {24, 8}, {72, 8}, {16, 16}, {48, 16}, {880, 16}};
    // Interleaved, so that 16-byte sizes follow blocks that end off a 16-byte boundary.
    for (int i = 0; i < 3000; ++i) {
        for (const auto& [size, alignment] : cases) {
            void* block = arena.allocate(size);
            ASSERT_EQ(reinterpret_cast<std::uintptr_t>(block) % alignment, 0u) << size << " bytes";
        }
    }
}

TEST(ObjectArena, GivesAFreedBlockToTheNextRequestOfItsSizeOnly) {
    ObjectArena arena;
    void* first = arena.allocate(72);
    arena.deallocate(first, 72);
    // A request for 80 bytes falls outside the 72-byte class and gets another block. A request for
    // 70 bytes shares that class and takes the freed block. The last request for 72 finds nothing
    // freed in the class, so it gets a different block.
    EXPECT_NE(arena.allocate(80), first) << "another size class";
    EXPECT_EQ(arena.allocate(70), first) << "the same 72-byte class";
    EXPECT_NE(arena.allocate(72), first);
}

TEST(ObjectArena, RefusesEmptyAndLargeRequests) {
    ObjectArena arena;
    EXPECT_EQ(arena.allocate(0), nullptr);
    EXPECT_EQ(arena.allocate(ObjectArena::kMaxBlock + 1), nullptr);
    EXPECT_NE(arena.allocate(ObjectArena::kMaxBlock), nullptr);
    // Only the one successful request counts; the refused ones add nothing to allocations or to
    // allocatedBytes.
    EXPECT_EQ(arena.allocations(), 1u);
    EXPECT_EQ(arena.allocatedBytes(), ObjectArena::kMaxBlock);
}

TEST(ObjectArena, ThreadsAllocatingAndFreeingTogetherGetBlocksOfTheirOwn) {
    ObjectArena arena;
    constexpr int kThreads = 4;
    constexpr int kRounds = 200;
    std::vector<std::vector<Block>> kept(kThreads);
    std::vector<std::thread> threads;
    for (int t = 0; t < kThreads; ++t) {
        // Each thread fills its blocks with its own mark, t + 1, as soon as it gets them, so
        // writes happen while other threads allocate and free.
        threads.emplace_back([&arena, &kept, t] {
            const auto mark = static_cast<unsigned char>(t + 1);
            for (int round = 0; round < kRounds; ++round) {
                std::vector<Block> blocks;
                for (int i = 0; i < 50; ++i) {
                    auto* data = static_cast<unsigned char*>(arena.allocate(64));
                    std::memset(data, mark, 64);
                    blocks.push_back({data, 64, mark});
                }
                // Half are kept to the end, half go back for the other threads to take.
                for (std::size_t i = 0; i < blocks.size(); ++i) {
                    if (i % 2 == 0) {
                        kept[static_cast<std::size_t>(t)].push_back(blocks[i]);
                    } else {
                        arena.deallocate(blocks[i].data, 64);
                    }
                }
            }
        });
    }
    for (auto& thread : threads) thread.join();
    std::vector<Block> all;
    for (const auto& blocks : kept) all.insert(all.end(), blocks.begin(), blocks.end());
    expectApart(all);
    // Every allocate call counts, including those whose blocks were freed: 4 threads × 200 rounds
    // × 50 blocks = 40 000.
    EXPECT_EQ(arena.allocations(), static_cast<std::size_t>(kThreads * kRounds * 50));
}

TEST(ObjectAllocator, HoldsSharedObjectsOfAnySizeOnTheHeapBeyondTheArena) {
    // At twice kMaxBlock the object cannot come from the arena. std::allocate_shared also asks the
    // allocator for room for the control block next to the object.
    struct Big {
        unsigned char bytes[ObjectArena::kMaxBlock * 2];
    };
    auto small = std::allocate_shared<std::uint64_t>(ObjectAllocator<std::uint64_t>(), 42u);
    auto big = std::allocate_shared<Big>(ObjectAllocator<Big>());
    // Writing every byte and then reading the last one shows the whole object is backed by usable
    // memory.
    std::memset(big->bytes, 7, sizeof(big->bytes));
    EXPECT_EQ(*small, 42u);
    EXPECT_EQ(big->bytes[sizeof(big->bytes) - 1], 7);
}

}  // namespace
}  // namespace aster
