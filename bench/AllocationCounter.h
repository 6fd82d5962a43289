#pragma once
// Counts the heap allocations of a program by standing in for the C allocator's entry points, so that
// malloc, calloc and realloc from any library count as well as operator new (which reaches malloc). The
// real work is passed to the C library's own functions. Include it in exactly one source file of each
// program. A sanitizer build keeps the sanitizer's allocator and counts operator new alone.
#include <atomic>
#include <cstddef>

#include <cstdlib>
#include <new>

#if defined(__SANITIZE_ADDRESS__)
#define TENFOLD_COUNT_NEW_ONLY 1
#elif defined(__has_feature)
#if __has_feature(address_sanitizer)
#define TENFOLD_COUNT_NEW_ONLY 1
#endif
#endif

namespace bench {
// Every thread's allocations.
inline std::atomic<long> allocations{0};
// The calling thread's own; a frame's work runs on the main thread.
inline thread_local long threadAllocations = 0;
// Told of each allocation with its number in the thread's count, when a program wants to know where its
// allocations are made (AllocationSites.h).
inline void (*allocationObserver)(long threadSequence) = nullptr;

inline void CountAllocation() {
    allocations.fetch_add(1, std::memory_order_relaxed);
    ++threadAllocations;
    if (allocationObserver) allocationObserver(threadAllocations);
}

inline long ThreadAllocations() {
    return threadAllocations;
}
}  // namespace bench

#ifdef TENFOLD_COUNT_NEW_ONLY
[[gnu::noinline]] void* operator new(std::size_t size) {
    bench::CountAllocation();
    if (void* memory = std::malloc(size == 0 ? 1 : size)) return memory;
    throw std::bad_alloc();
}
// The non-throwing form is freed by the same operator delete, so it must come from the same allocator (the
// standard library's temporary buffers use it): the sanitizer's own would be freed here by the wrong one.
[[gnu::noinline]] void* operator new(std::size_t size, const std::nothrow_t&) noexcept {
    bench::CountAllocation();
    return std::malloc(size == 0 ? 1 : size);
}
[[gnu::noinline]] void operator delete(void* memory) noexcept {
    std::free(memory);
}
[[gnu::noinline]] void operator delete(void* memory, std::size_t) noexcept {
    std::free(memory);
}
#else
extern "C" {
void* __libc_malloc(std::size_t size);
void* __libc_calloc(std::size_t count, std::size_t size);
void* __libc_realloc(void* memory, std::size_t size);
void* __libc_memalign(std::size_t alignment, std::size_t size);
void __libc_free(void* memory);
}

extern "C" {
void* malloc(std::size_t size) {
    bench::CountAllocation();
    return __libc_malloc(size);
}
void* calloc(std::size_t count, std::size_t size) {
    bench::CountAllocation();
    return __libc_calloc(count, size);
}
void* realloc(void* memory, std::size_t size) {
    bench::CountAllocation();
    return __libc_realloc(memory, size);
}
void* memalign(std::size_t alignment, std::size_t size) {
    bench::CountAllocation();
    return __libc_memalign(alignment, size);
}
void* aligned_alloc(std::size_t alignment, std::size_t size) {
    bench::CountAllocation();
    return __libc_memalign(alignment, size);
}
int posix_memalign(void** memory, std::size_t alignment, std::size_t size) {
    bench::CountAllocation();
    *memory = __libc_memalign(alignment, size);
    return *memory ? 0 : 12;  // ENOMEM
}
void free(void* memory) {
    __libc_free(memory);
}
}
#endif
