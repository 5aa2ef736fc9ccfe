#include "platform/memory/ObjectArena.hpp"

#include <cstdint>
#include <new>
#include <thread>

#include "platform/memory/AddressSanitizer.hpp"

#if defined(__linux__)
#include <sys/mman.h>
#endif

namespace aster {

namespace {
constexpr std::size_t kHugePage = std::size_t{2} << 20;
// Virtual space only: the system backs what is touched.
constexpr std::size_t kChunk = std::size_t{32} << 20;

void* newChunk() {
#if defined(__linux__)
    // Over-reserved to start on a 2 MB boundary, where a huge page can back it.
    void* reserved = mmap(nullptr, kChunk + kHugePage, PROT_READ | PROT_WRITE, MAP_PRIVATE | MAP_ANONYMOUS, -1, 0);
    if (reserved == MAP_FAILED) throw std::bad_alloc();
    const auto start = reinterpret_cast<std::uintptr_t>(reserved);
    const std::uintptr_t aligned = (start + kHugePage - 1) & ~(kHugePage - 1);
    if (aligned > start) munmap(reserved, aligned - start);
    const std::uintptr_t tail = aligned + kChunk;
    if (start + kChunk + kHugePage > tail) munmap(reinterpret_cast<void*>(tail), start + kChunk + kHugePage - tail);
    void* chunk = reinterpret_cast<void*>(aligned);
    // Only advice: without huge pages the chunk works the same, page by page.
    madvise(chunk, kChunk, MADV_HUGEPAGE);
    return chunk;
#else
    return ::operator new(kChunk);
#endif
}

void deleteChunk(void* chunk) noexcept {
#if defined(__linux__)
    munmap(chunk, kChunk);
#else
    ::operator delete(chunk);
#endif
}
}  // namespace

ObjectArena::~ObjectArena() {
    for (void* chunk : _chunks) deleteChunk(chunk);
}

void* ObjectArena::allocate(std::size_t size) {
    if (size == 0 || size > kMaxBlock) return nullptr;
    const std::size_t index = (size - 1) / kGrain;
    lock();
    void* block = _free[index];
    if (block) {
        _free[index] = _free[index]->next;
    } else {
        try {
            block = cut((index + 1) * kGrain);
        } catch (...) {
            unlock();
            throw;
        }
    }
    // Written only under the lock: plain loads and stores, no read-modify-write.
    _allocations.store(_allocations.load(std::memory_order_relaxed) + 1, std::memory_order_relaxed);
    _bytes.store(_bytes.load(std::memory_order_relaxed) + size, std::memory_order_relaxed);
    unlock();
    return block;
}

void ObjectArena::deallocate(void* block, std::size_t size) noexcept {
    if (!block) return;
    const std::size_t index = (size - 1) / kGrain;
    auto* freed = static_cast<FreeBlock*>(block);
    lock();
    freed->next = _free[index];
    _free[index] = freed;
    unlock();
}

char* ObjectArena::cut(std::size_t blockSize) {
    // Addresses are multiples of 8: one step of 8 aligns to 16.
    const std::size_t skip = blockSize % 16 == 0 ? reinterpret_cast<std::uintptr_t>(_chunkNext) % 16 : 0;
    if (static_cast<std::size_t>(_chunkEnd - _chunkNext) < skip + blockSize) {
        // The rest of the chunk stays unused.
        _chunks.reserve(_chunks.size() + 1);
        char* chunk = static_cast<char*>(newChunk());
        _chunks.push_back(chunk);
        _chunkNext = chunk;
        _chunkEnd = chunk + kChunk;
        return cut(blockSize);
    }
    char* block = _chunkNext + skip;
    _chunkNext = block + blockSize;
    return block;
}

void ObjectArena::lock() noexcept {
    while (_busy.test_and_set(std::memory_order_acquire)) std::this_thread::yield();
}

void ObjectArena::unlock() noexcept {
    _busy.clear(std::memory_order_release);
}

ObjectArena& ObjectArena::shared() {
    static auto* const arena = new ObjectArena();
    return *arena;
}

void* ObjectArena::take(std::size_t size) {
#if !ASTER_ADDRESS_SANITIZER
    if (void* block = shared().allocate(size)) return block;
#endif
    return ::operator new(size);
}

void ObjectArena::give(void* block, std::size_t size) noexcept {
#if !ASTER_ADDRESS_SANITIZER
    if (size != 0 && size <= kMaxBlock) {
        shared().deallocate(block, size);
        return;
    }
#endif
    // Unsized: sized deallocation is not on by default in every compiler.
    (void)size;
    ::operator delete(block);
}

}  // namespace aster
