// Services held by type: found by their type alone, one of each, torn down the last added first.
#include "engine/core/ServiceSet.h"

#include <gtest/gtest.h>

#include <stdexcept>
#include <string>
#include <vector>

namespace engine {
namespace {

std::vector<std::string> teardown;

// Notes, while it is destroyed, whether the service added before it is still there to be used.
struct Earlier {
    int value = 0;
    ~Earlier() { teardown.push_back("earlier"); }
};
struct Later {
    explicit Later(const ServiceSet& set_) : set(set_) {}
    ~Later() { teardown.push_back(set.Find<Earlier>() ? "later, earlier present" : "later, earlier gone"); }
    const ServiceSet& set;
};
struct NeverAdded {};

TEST(ServiceSetTest, ServicesAreFoundByTypeAndAMissingOneIsNamed) {
    ServiceSet set;
    set.Add<Earlier>().value = 7;
    EXPECT_EQ(set.Get<Earlier>().value, 7);
    EXPECT_EQ(set.Find<Earlier>(), &set.Get<Earlier>());
    EXPECT_EQ(set.Find<NeverAdded>(), nullptr);
    try {
        set.Get<NeverAdded>();
        ADD_FAILURE() << "a missing service was found";
    } catch (const std::logic_error& e) {
        EXPECT_NE(std::string(e.what()).find("NeverAdded"), std::string::npos) << e.what();
    }
    EXPECT_THROW(set.Add<Earlier>(), std::logic_error);
    EXPECT_EQ(set.Get<Earlier>().value, 7) << "a refused second service replaced the first";
}

TEST(ServiceSetTest, EachSetHoldsItsOwnServices) {
    ServiceSet first;
    ServiceSet second;
    first.Add<Earlier>().value = 1;
    EXPECT_EQ(second.Find<Earlier>(), nullptr);
    second.Add<Earlier>().value = 2;
    EXPECT_EQ(first.Get<Earlier>().value, 1);
    EXPECT_EQ(second.Get<Earlier>().value, 2);
}

TEST(ServiceSetTest, TheLastAddedGoesFirstWhileTheEarlierOnesRemain) {
    teardown.clear();
    {
        ServiceSet set;
        set.Add<Earlier>();
        set.Add<Later>(set);
    }
    EXPECT_EQ(teardown, (std::vector<std::string>{"later, earlier present", "earlier"}));

    teardown.clear();
    ServiceSet set;
    set.Add<Earlier>();
    set.Clear();
    EXPECT_EQ(set.Find<Earlier>(), nullptr);
    EXPECT_EQ(teardown, (std::vector<std::string>{"earlier"}));
    set.Add<Earlier>().value = 3;
    EXPECT_EQ(set.Get<Earlier>().value, 3) << "a cleared set takes new services";
}

}  // namespace
}  // namespace engine
