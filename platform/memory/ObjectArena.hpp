#pragma once

#include <array>
#include <atomic>
#include <cstddef>
#include <vector>

namespace aster {

/// Memory for small objects made by the hundred thousand (game objects and their points).
/// Fresh blocks are cut one after another from large chunks, which the system is asked to back
/// with 2 MB pages: on a fresh 4 KB page the first touch costs a fault that takes many times
/// longer than making the object in it. Cut in the order they are asked for, the parts of one
/// object lie together, as from the global heap. A freed block goes to the free list of its
/// size class (multiples of 8 bytes) for the next block of that size, never back to the
/// system; the chunks go when the arena does. Any thread may allocate and free.
///
/// Blocks are 8-byte aligned, 16-byte aligned when their size is a multiple of 16.
class ObjectArena {
public:
    /// Larger requests are refused: `allocate` gives nullptr.
    static constexpr std::size_t kMaxBlock = 1024;

    ObjectArena() = default;
    ~ObjectArena();
    ObjectArena(const ObjectArena&) = delete;
    ObjectArena& operator=(const ObjectArena&) = delete;

    /// A block of at least `size` bytes (1..kMaxBlock), else nullptr. Throws std::bad_alloc
    /// when the system has no memory left.
    [[nodiscard]] void* allocate(std::size_t size);
    /// Takes back a block from `allocate` with the size it was asked for.
    void deallocate(void* block, std::size_t size) noexcept;
    /// Blocks handed out so far, and the bytes asked for them.
    [[nodiscard]] std::size_t allocations() const noexcept { return _allocations.load(std::memory_order_relaxed); }
    [[nodiscard]] std::size_t allocatedBytes() const noexcept { return _bytes.load(std::memory_order_relaxed); }

    /// The process's arena, never destroyed: objects that outlive `main` (in static pools)
    /// may still go back to it.
    static ObjectArena& shared();
    /// `size` bytes from the shared arena, from the global heap when larger. Under
    /// AddressSanitizer always from the global heap, so leaks and overruns stay visible.
    [[nodiscard]] static void* take(std::size_t size);
    /// Gives back what `take(size)` gave.
    static void give(void* block, std::size_t size) noexcept;

private:
    static constexpr std::size_t kGrain = 8;
    static constexpr std::size_t kClasses = kMaxBlock / kGrain;

    struct FreeBlock {
        FreeBlock* next;
    };

    /// A fresh block of `blockSize` bytes, 16-byte aligned when the size is a multiple of 16.
    char* cut(std::size_t blockSize);
    void lock() noexcept;
    void unlock() noexcept;

    std::array<FreeBlock*, kClasses> _free{};
    char* _chunkNext = nullptr;
    char* _chunkEnd = nullptr;
    std::vector<void*> _chunks;
    std::atomic<std::size_t> _allocations{0};
    std::atomic<std::size_t> _bytes{0};
    std::atomic_flag _busy;
};

}  // namespace aster
