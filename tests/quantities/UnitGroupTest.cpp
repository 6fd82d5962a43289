// Unit groups: membership by identity, and which units of each type the shared groups hold.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "quantities/Mensurae.h"

using namespace Mensurae;

namespace {

using Names = std::vector<std::string>;

// The short display names of T's units in the group, sorted.
template <class T>
Names Members(const UnitGroup& group) {
    Names names;
    for (const Unit<T>* unit : Mensura::GetUnits<T>()) {
        if (group.HasUnit(*unit)) names.emplace_back(Trim(unit->DisplayName(false)));
    }
    std::sort(names.begin(), names.end());
    return names;
}

Names Sorted(Names names) {
    std::sort(names.begin(), names.end());
    return names;
}

Names PrefixedExcept(Names excluded, std::string base) {
    Names names;
    for (const SIPrefix& prefix : SIPrefixes) {
        std::string name = prefix.shortPrefix + base;
        if (std::find(excluded.begin(), excluded.end(), name) == excluded.end()) names.push_back(name);
    }
    return names;
}

TEST(UnitGroups, MembershipIsByIdentityAndCountsOccurrences) {
    UnitGroup group;
    EXPECT_FALSE(group.HasUnit(Distance::Foot()));
    group.RemoveUnit(Distance::Foot());  // absent: nothing happens
    group.RegisterUnit(Distance::Foot());
    group.RegisterUnit(Distance::Inch());
    group.RegisterUnit(Distance::Foot());
    EXPECT_EQ(group.Units(),
              (std::vector<const IUnit*>{&Distance::Foot(), &Distance::Inch(), &Distance::Foot()}));

    group.RemoveUnit(Distance::Foot());
    EXPECT_TRUE(group.HasUnit(Distance::Foot()));
    EXPECT_EQ(group.Units(), (std::vector<const IUnit*>{&Distance::Inch(), &Distance::Foot()}));
    group.RemoveUnit(Distance::Foot());
    EXPECT_FALSE(group.HasUnit(Distance::Foot()));
    EXPECT_TRUE(group.HasUnit(Distance::Inch()));

    const Unit<Distance> lookalike(0.0254, {}, {" in"}, {" inch"});
    EXPECT_FALSE(group.HasUnit(lookalike));
    EXPECT_FALSE(UnitGroup::Imperial().HasUnit(lookalike));
}

TEST(GroupMembership, DistanceAfterInitialisation) {
    EXPECT_EQ(Members<Distance>(UnitGroup::Common()),
              Sorted({"Å", "nm", "µm", "mm", "cm", "m", "km", "AU", "ly"}));
    EXPECT_EQ(Members<Distance>(UnitGroup::CommonMetric()), Sorted({"nm", "µm", "mm", "cm", "m", "km"}));
    EXPECT_EQ(Members<Distance>(UnitGroup::Molecular()), Names{"Å"});
    EXPECT_EQ(Members<Distance>(UnitGroup::Astronomical()), Sorted({"AU", "ly"}));
    EXPECT_EQ(Members<Distance>(UnitGroup::Imperial()), Sorted({"th", "in", "ft", "yd", "mi"}));
    EXPECT_TRUE(Members<Distance>(UnitGroup::Scientific()).empty());

    Names metric = PrefixedExcept({"dam", "hm"}, "m");
    metric.push_back("m");
    EXPECT_EQ(Members<Distance>(UnitGroup::Metric()), Sorted(metric));
    EXPECT_EQ(Members<Distance>(UnitGroup::MetricThousands()).size(), 17u);
}

TEST(GroupMembership, MassAngleAndElectricalTypes) {
    EXPECT_EQ(Members<Mass>(UnitGroup::Common()), Sorted({"pg", "ng", "µg", "mg", "g", "kg", "t"}));
    EXPECT_EQ(Members<Mass>(UnitGroup::CommonMetric()), Sorted({"pg", "ng", "µg", "mg", "g", "kg"}));
    Names massMetric = PrefixedExcept({"hg", "Mg"}, "g");
    massMetric.insert(massMetric.end(), {"g", "t"});
    EXPECT_EQ(Members<Mass>(UnitGroup::Metric()), Sorted(massMetric));
    // The tonne and the megagram share a ratio; only the tonne stays metric.
    EXPECT_EQ(Mass::Ton().Ratio(), SI<Mass>::Mega().Ratio());

    EXPECT_EQ(Members<Angle>(UnitGroup::Common()), Sorted({"″", "′", "°"}));
    EXPECT_EQ(Members<Angle>(UnitGroup::Metric()).size(), 17u);
    EXPECT_TRUE(Members<Angle>(UnitGroup::CommonMetric()).empty());

    const Names electrical = PrefixedExcept({"cA", "dA", "daA", "hA"}, "A");
    EXPECT_EQ(Members<Current>(UnitGroup::Common()), Sorted(electrical));
    EXPECT_EQ(Members<Current>(UnitGroup::CommonMetric()), Sorted(electrical));
    EXPECT_EQ(Members<Current>(UnitGroup::Metric()).size(), 17u);
    EXPECT_FALSE(UnitGroup::Common().HasUnit(Current::Ampere()));
    EXPECT_FALSE(UnitGroup::CommonMetric().HasUnit(Current::Ampere()));
    EXPECT_TRUE(UnitGroup::Common().HasUnit(SI<Current>::Kilo()));
    EXPECT_EQ(Members<Resistance>(UnitGroup::Common()).size(), 16u);
    EXPECT_EQ(Members<Voltage>(UnitGroup::Common()).size(), 16u);
}

TEST(GroupMembership, TypesWithoutPrefixes) {
    EXPECT_EQ(Members<Time>(UnitGroup::Common()), Sorted({"ms", "s", "m", "h"}));
    EXPECT_EQ(Members<Temperature>(UnitGroup::Common()), Sorted({"K", "°C", "°F"}));
    EXPECT_EQ(Members<Ratio>(UnitGroup::Common()), Sorted({"", "%"}));
    EXPECT_EQ(Members<Velocity>(UnitGroup::Metric()), Sorted({"m/s", "km/h"}));
    EXPECT_EQ(Members<Acceleration>(UnitGroup::Metric()), Names{"m/s^2"});
    EXPECT_TRUE(Members<Time>(UnitGroup::Metric()).empty());
    EXPECT_EQ(UnitGroup::DefaultUnitGroups(), std::vector<UnitGroup*>{&UnitGroup::Common()});
}

}  // namespace
