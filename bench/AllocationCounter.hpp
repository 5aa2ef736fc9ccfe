#pragma once
// Heap allocation counting for the benchmark programs: the sanitizer runtime's hooks when built
// with them, else a replacement of the global operator new, plus the blocks of the object arena
// (which the sanitizer builds do not use). Replacing operator new defines it, so a program
// includes this header from exactly one of its files. Counts are compared before and after a
// measured piece: `allocationsSoFar()`, `allocatedBytesSoFar()`.
#include <atomic>
#include <cstddef>
#include <cstdlib>
#include <new>

#include "platform/memory/ObjectArena.hpp"

namespace {
std::atomic<bool> counting{false};
std::atomic<long> allocationCount{0};
std::atomic<long> allocationBytes{0};

void noteAllocation(std::size_t size) {
    if (!counting.load(std::memory_order_relaxed)) return;
    allocationCount.fetch_add(1, std::memory_order_relaxed);
    allocationBytes.fetch_add(static_cast<long>(size), std::memory_order_relaxed);
}

[[maybe_unused]] long allocationsSoFar() {
    return allocationCount.load() + static_cast<long>(aster::ObjectArena::shared().allocations());
}

[[maybe_unused]] long allocatedBytesSoFar() {
    return allocationBytes.load() + static_cast<long>(aster::ObjectArena::shared().allocatedBytes());
}
}  // namespace

#if defined(__SANITIZE_ADDRESS__)
extern "C" int __sanitizer_install_malloc_and_free_hooks(void (*)(const volatile void*, std::size_t),
                                                         void (*)(const volatile void*))
    __attribute__((weak));
namespace {
void onMalloc(const volatile void*, std::size_t size) {
    noteAllocation(size);
}
void onFree(const volatile void*) {}
bool installCounter() {
    return __sanitizer_install_malloc_and_free_hooks != nullptr &&
           __sanitizer_install_malloc_and_free_hooks(onMalloc, onFree) != 0;
}
}  // namespace
#else
void* operator new(std::size_t size) {
    noteAllocation(size);
    if (void* p = std::malloc(size ? size : 1)) return p;
    throw std::bad_alloc();
}
void* operator new[](std::size_t size) {
    return ::operator new(size);
}
// These are the replacements of the operators above, so free is the right release; GCC cannot
// tell once it has inlined them into a new-expression's caller.
#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wmismatched-new-delete"
void operator delete(void* p) noexcept {
    std::free(p);
}
void operator delete[](void* p) noexcept {
    std::free(p);
}
void operator delete(void* p, std::size_t) noexcept {
    std::free(p);
}
void operator delete[](void* p, std::size_t) noexcept {
    std::free(p);
}
#pragma GCC diagnostic pop
namespace {
bool installCounter() {
    return true;
}
}  // namespace
#endif
