#include "engine/core/SlabPool.h"

#include <algorithm>
#include <stdexcept>

#if defined(__SANITIZE_ADDRESS__)
#include <sanitizer/asan_interface.h>
// Released slots are poisoned, so a use after release is still caught as it would be on the general heap.
#define TENFOLD_POISON(p, n) ASAN_POISON_MEMORY_REGION(p, n)
#define TENFOLD_UNPOISON(p, n) ASAN_UNPOISON_MEMORY_REGION(p, n)
#else
#define TENFOLD_POISON(p, n) ((void)(p), (void)(n))
#define TENFOLD_UNPOISON(p, n) ((void)(p), (void)(n))
#endif

namespace engine {

namespace {
size_t RoundUp(size_t value, size_t multiple) {
    return (value + multiple - 1) / multiple * multiple;
}
}  // namespace

SlabPool::SlabPool(size_t slotSize, size_t slotAlignment, size_t slotsPerSlab)
    : slotSize(RoundUp(std::max(slotSize, sizeof(FreeSlot)), std::max(slotAlignment, alignof(FreeSlot)))),
      slotAlignment(std::max(slotAlignment, alignof(FreeSlot))),
      slotsPerSlab(slotsPerSlab) {
    if (slotsPerSlab == 0) throw std::invalid_argument("SlabPool: a slab must hold at least one slot");
}

SlabPool::~SlabPool() {
    for (std::byte* slab : slabs) {
        TENFOLD_UNPOISON(slab, slotSize * slotsPerSlab);
        ::operator delete(slab, std::align_val_t(slotAlignment));
    }
}

void* SlabPool::Allocate() {
    std::lock_guard lock(mutex);
    void* slot;
    if (freeSlots) {
        TENFOLD_UNPOISON(freeSlots, slotSize);
        slot = freeSlots;
        freeSlots = freeSlots->next;
    } else {
        if (bump == slabEnd) NextSlab();
        slot = bump;
        bump += slotSize;
        TENFOLD_UNPOISON(slot, slotSize);  // a slot of a slab cut once before was poisoned on release
    }
    ++inUse;
    return slot;
}

void SlabPool::Release(void* slot) {
    if (!slot) return;
    std::lock_guard lock(mutex);
    auto* freed = static_cast<FreeSlot*>(slot);
    freed->next = freeSlots;
    freeSlots = freed;
    TENFOLD_POISON(slot, slotSize);
    if (--inUse == 0) StartOver();
}

void SlabPool::StartOver() {
    freeSlots = nullptr;
    slabsCut = 0;
    bump = slabEnd = nullptr;
}

size_t SlabPool::InUse() const {
    std::lock_guard lock(mutex);
    return inUse;
}

void SlabPool::NextSlab() {
    const size_t bytes = slotSize * slotsPerSlab;
    if (slabsCut == slabs.size()) {
        slabs.push_back(nullptr);  // room first: a failing push must not leak the slab
        slabs.back() = static_cast<std::byte*>(::operator new(bytes, std::align_val_t(slotAlignment)));
    }
    bump = slabs[slabsCut++];
    slabEnd = bump + bytes;
}

}  // namespace engine
