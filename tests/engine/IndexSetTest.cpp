// A set of places that members join and leave in any order: it holds exactly what went in and did not go out
// again, whether a place is added twice, removed while absent, or lies beyond what was reserved.
#include "engine/core/IndexSet.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <random>
#include <set>
#include <vector>

namespace engine {
namespace {

std::vector<uint32_t> Sorted(const IndexSet& set) {
    std::vector<uint32_t> members = set.Members();
    std::sort(members.begin(), members.end());
    return members;
}

TEST(IndexSetTest, HoldsWhatJoinedAndDidNotLeaveThroughAnyRunOfChanges) {
    IndexSet set;
    set.Reserve(40);
    std::set<uint32_t> expected;
    std::mt19937 random(7);
    // Places up to 60, so that some lie beyond the reserved room; repeated joins and absent leaves included.
    std::uniform_int_distribution<uint32_t> place(0, 60);
    for (int step = 0; step < 2000; ++step) {
        const uint32_t index = place(random);
        if (random() % 2) {
            set.Insert(index);
            expected.insert(index);
        } else {
            set.Erase(index);
            expected.erase(index);
        }
        ASSERT_EQ(Sorted(set), std::vector<uint32_t>(expected.begin(), expected.end())) << "step " << step;
        for (uint32_t i = 0; i <= 61; ++i)
            ASSERT_EQ(set.Contains(i), expected.count(i) == 1) << "step " << step << ", place " << i;
    }
}

TEST(IndexSetTest, TheLastMemberFillsTheGapOfOneThatLeaves) {
    IndexSet set;
    for (uint32_t i : {4u, 9u, 2u, 7u})
        set.Insert(i);
    set.Erase(9);
    EXPECT_EQ(set.Members(), (std::vector<uint32_t>{4, 7, 2}));
    set.Erase(2);
    set.Insert(9);
    EXPECT_EQ(set.Members(), (std::vector<uint32_t>{4, 7, 9}));
}

}  // namespace
}  // namespace engine
