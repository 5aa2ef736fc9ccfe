#pragma once

#include <cstddef>
#include <functional>

// The sanitizer runtime's allocation hooks; absent from other builds.
extern "C" int __sanitizer_install_malloc_and_free_hooks(void (*)(const volatile void*, std::size_t),
                                                         void (*)(const volatile void*)) __attribute__((weak));

namespace nova::test {

/// Counts the heap allocations that a piece of work makes on the thread that runs it. The
/// process's other threads (the sanitizer's own, a loader finishing) allocate when they will, and
/// under load their allocations would land inside the work's window.
class AllocationCounter {
public:
    /// Whether allocations can be counted: only where the sanitizer runtime offers its hooks.
    [[nodiscard]] static bool installed() {
        static const bool hooked = __sanitizer_install_malloc_and_free_hooks != nullptr &&
                                   __sanitizer_install_malloc_and_free_hooks(onAllocation, onRelease) != 0;
        return hooked;
    }

    /// The allocations this thread makes while `work` runs.
    static long during(const std::function<void()>& work) {
        count = 0;
        counting = true;
        work();
        counting = false;
        return count;
    }

private:
    static void onAllocation(const volatile void*, std::size_t) {
        if (counting) ++count;
    }
    static void onRelease(const volatile void*) {}

    inline static thread_local bool counting = false;
    inline static thread_local long count = 0;
};

}  // namespace nova::test
