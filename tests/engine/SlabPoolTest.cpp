#include "engine/core/SlabPool.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <memory>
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
