#pragma once

#include <cstddef>
#include <new>

#include "platform/memory/ObjectArena.hpp"

namespace aster {

/// The shared object arena as a standard allocator: `std::allocate_shared<T>(ObjectAllocator<T>())`
/// puts an object and its reference counts in one arena block.
template <class T>
class ObjectAllocator {
public:
    using value_type = T;

    ObjectAllocator() noexcept = default;
    template <class U>
    ObjectAllocator(const ObjectAllocator<U>&) noexcept {}

    [[nodiscard]] T* allocate(std::size_t n) {
        // A size is a multiple of its alignment, so 16-byte types get 16-byte aligned blocks.
        static_assert(alignof(T) <= 16, "arena blocks are at most 16-byte aligned");
        return static_cast<T*>(ObjectArena::take(n * sizeof(T)));
    }
    void deallocate(T* block, std::size_t n) noexcept { ObjectArena::give(block, n * sizeof(T)); }

    template <class U>
    bool operator==(const ObjectAllocator<U>&) const noexcept {
        return true;
    }
};

}  // namespace aster
