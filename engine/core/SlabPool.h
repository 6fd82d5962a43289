#pragma once
// Memory for objects of one size that exist by the thousand and are visited one after another every frame.
// Taken from the general heap, each would sit between the nodes, meshes and strings made with it, pages apart
// from the next, and a frame loop over them would wait on a cache and TLB miss for every one. Here they are
// cut from large slabs in the order they are made, so a loop in creation order streams through memory.
//
// Freed slots are reused, most recently freed first; slabs go back to the system only with the pool. Once
// every slot is back (a world torn down whole), cutting starts again at the first slab, so the next world's
// objects follow each other in memory as the first's did rather than in the order the last were freed.
// Allocation and release may come from any thread.
#include <algorithm>
#include <cstddef>
#include <memory>
#include <mutex>
#include <new>
#include <vector>

namespace engine {

class SlabPool {
  public:
    SlabPool(size_t slotSize, size_t slotAlignment, size_t slotsPerSlab);
    ~SlabPool();
    SlabPool(const SlabPool&) = delete;
    SlabPool& operator=(const SlabPool&) = delete;

    void* Allocate();
    void Release(void* slot);

    size_t SlotSize() const { return slotSize; }
    // Slots handed out and not yet released.
    size_t InUse() const;

  private:
    struct FreeSlot {
        FreeSlot* next;
    };
    void NextSlab();
    void StartOver();

    const size_t slotSize;
    const size_t slotAlignment;
    const size_t slotsPerSlab;
    mutable std::mutex mutex;
    std::vector<std::byte*> slabs;
    size_t slabsCut = 0;        // slabs bump has reached, from the first
    std::byte* bump = nullptr;  // next slot not handed out since the pool was last wholly free
    std::byte* slabEnd = nullptr;
    FreeSlot* freeSlots = nullptr;
    size_t inUse = 0;
};

inline constexpr size_t kCacheLine = 64;

// Gives a class its own slab pool: `class Thing : public Base, public PooledAllocation<Thing>`. Objects of a
// class derived from it have another size and come from the general heap.
template <class T, size_t SlotsPerSlab = 512>
class PooledAllocation {
  public:
    static void* operator new(size_t size) {
        return size == sizeof(T) ? Pool().Allocate() : ::operator new(size);
    }
    static void operator delete(void* p, size_t size) {
        if (size == sizeof(T))
            Pool().Release(p);
        else
            ::operator delete(p);
    }
    static const SlabPool& Slabs() { return Pool(); }

  private:
    static SlabPool& Pool() {
        // Never destroyed: objects may still be deleted while other statics are torn down at exit.
        // Slots start on a cache line, so the fields a loop reads span as few lines as they can.
        static SlabPool* pool = new SlabPool(sizeof(T), std::max(alignof(T), kCacheLine), SlotsPerSlab);
        return *pool;
    }
};

}  // namespace engine
