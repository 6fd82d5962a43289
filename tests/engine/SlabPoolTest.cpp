#include "engine/core/SlabPool.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

namespace engine {
namespace {

TEST(SlabPool, SlotsFollowEachOtherInCreationOrderAndFreedOnesAreReusedFirst) {
    SlabPool pool(40, 64, 3);
    EXPECT_EQ(pool.SlotSize(), 64u) << "rounded up to the alignment";
    std::vector<std::byte*> slots;
    for (int i = 0; i < 3; ++i)
        slots.push_back(static_cast<std::byte*>(pool.Allocate()));
    for (size_t i = 0; i < slots.size(); ++i) {
        EXPECT_EQ(reinterpret_cast<uintptr_t>(slots[i]) % 64, 0u);
        if (i > 0) {
            EXPECT_EQ(slots[i] - slots[i - 1], 64) << "one slab, in order";
        }
    }
    void* fourth = pool.Allocate();  // the first slab is full: a second one
    EXPECT_EQ(pool.InUse(), 4u);

    pool.Release(slots[0]);
    pool.Release(slots[2]);
    EXPECT_EQ(pool.InUse(), 2u);
    EXPECT_EQ(pool.Allocate(), slots[2]) << "most recently freed first";
    EXPECT_EQ(pool.Allocate(), slots[0]);
    EXPECT_NE(pool.Allocate(), fourth) << "then new slots again";
    EXPECT_EQ(pool.InUse(), 5u);
}

TEST(SlabPool, OnceEverySlotIsBackSlotsAreCutInOrderFromTheFirstSlabAgain) {
    SlabPool pool(64, 64, 2);
    std::vector<void*> first;
    for (int i = 0; i < 4; ++i)
        first.push_back(pool.Allocate());
    // Freed in an order a torn-down world might free them in, and then all of them.
    for (const int i : {2, 0, 3, 1})
        pool.Release(first[static_cast<size_t>(i)]);
    EXPECT_EQ(pool.InUse(), 0u);
    for (size_t i = 0; i < first.size(); ++i) {
        SCOPED_TRACE("slot " + std::to_string(i));
        EXPECT_EQ(pool.Allocate(), first[i]) << "the same slots in creation order, across both slabs";
    }
    pool.Release(first[1]);
    EXPECT_EQ(pool.Allocate(), first[1]) << "while others are in use, the freed slot is reused first";
}

struct Pooled : PooledAllocation<Pooled, 4> {
    virtual ~Pooled() = default;
    int value = 7;
};
struct Larger : Pooled {
    double more[8] = {};
};

TEST(SlabPool, APooledClassComesFromItsPoolAndLargerDerivedClassesFromTheHeap) {
    const size_t before = Pooled::Slabs().InUse();
    {
        auto a = std::make_unique<Pooled>();
        auto b = std::make_unique<Pooled>();
        EXPECT_EQ(reinterpret_cast<std::byte*>(b.get()) - reinterpret_cast<std::byte*>(a.get()),
                  static_cast<ptrdiff_t>(Pooled::Slabs().SlotSize()));
        std::unique_ptr<Pooled> larger = std::make_unique<Larger>();
        EXPECT_EQ(larger->value, 7);
        EXPECT_EQ(Pooled::Slabs().InUse(), before + 2);
    }
    EXPECT_EQ(Pooled::Slabs().InUse(), before) << "deleting through the base returns every slot";
}

}  // namespace
}  // namespace engine
