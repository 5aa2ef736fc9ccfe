#pragma once
// Heap allocation counting for the benchmark programs: the sanitizer runtime's hooks when built
// with them, else a replacement of the global operator new. Replacing operator new defines it,
// so a program includes this header from exactly one of its files.
#include <atomic>
#include <cstddef>
#include <cstdlib>
#include <new>

namespace {
std::atomic<bool> counting{false};
std::atomic<long> allocationCount{0};
std::atomic<long> allocationBytes{0};

void noteAllocation(std::size_t size) {
    if (!counting.load(std::memory_order_relaxed)) return;
    allocationCount.fetch_add(1, std::memory_order_relaxed);
    allocationBytes.fetch_add(static_cast<long>(size), std::memory_order_relaxed);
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
namespace {
bool installCounter() {
    return true;
}
}  // namespace
#endif
