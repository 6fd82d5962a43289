#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <numbers>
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

TEST(Temperature, NonLinearUnitsConvertThroughTheirFunctions) {
    EXPECT_NEAR(Temperature::Parse("0 °C").BaseValue(), 273.15, 1e-12);
    EXPECT_NEAR(Temperature::Parse("32 °F").BaseValue(), 273.15, 1e-12);
    EXPECT_NEAR(Temperature::Parse("20 degrees Celsius").BaseValue(), 293.15, 1e-12);
    EXPECT_DOUBLE_EQ(Temperature::Celsius().ConvertTo(Temperature(0)), -273.15);
    EXPECT_DOUBLE_EQ(Temperature::Fahrenheit().ConvertTo(Temperature(0)), -459.67);
    EXPECT_EQ(Temperature::Celsius().Ratio(), 0);
    // Arithmetic works on kelvins.
    EXPECT_DOUBLE_EQ((Temperature(10) + Temperature(20)).BaseValue(), 30);
    EXPECT_NEAR((2.0 * Temperature::Celsius()).BaseValue(), 275.15, 1e-12);
}

TEST(Angle, DegreesAndRadians) {
    EXPECT_EQ(Angle::Degree().Ratio(), 0.017453292519943295);
    EXPECT_DOUBLE_EQ(Angle::Degree().ConvertTo(Angle(std::numbers::pi)), 180);
    const auto& units = Mensura::GetUnits<Angle>();
    const auto at = std::find(units.begin(), units.end(), &Angle::Degree());
    ASSERT_NE(at, units.end());
    EXPECT_EQ(*(at - 1), &SI<Angle>::Centi());
    EXPECT_EQ(*(at + 1), &SI<Angle>::Deci());
}

TEST(DefaultUnits, ANumberWithoutUnitReadsInTheDefaultUnit) {
    EXPECT_EQ(Mass::Parse("2").BaseValue(), 2000);
    EXPECT_EQ(Distance::Parse("2").BaseValue(), 2);
    EXPECT_EQ(Time::Parse("2").BaseValue(), 2);
    EXPECT_EQ(Temperature::Parse("2").BaseValue(), 2);
    EXPECT_EQ(&Mass::DefaultUnit(), &SI<Mass>::Kilo());
}

TEST(Operators, ArithmeticWorksOnBaseValues) {
    const Velocity v = Distance(1000) / Time(100);
    EXPECT_EQ(v.BaseValue(), 10);
    const Ratio r = Distance(3) / Distance(4);
    EXPECT_EQ(r.BaseValue(), 0.75);
    EXPECT_EQ((Acceleration(9.81) * Time(2)).BaseValue(), 19.62);
    EXPECT_EQ((Resistance(5) * Current(2)).BaseValue(), 10);
    EXPECT_EQ((Current(2) * Resistance(5)).BaseValue(), 10);
    EXPECT_EQ((Voltage(10) / Resistance(5)).BaseValue(), 2);
    EXPECT_EQ((Voltage(10) / Current(2)).BaseValue(), 5);

    EXPECT_EQ((Distance(5) - Distance(7)).BaseValue(), -2);
    EXPECT_EQ((-Distance(5)).BaseValue(), -5);
    EXPECT_EQ((Distance(5) * 3).BaseValue(), 15);
    EXPECT_EQ((Distance(6) / 3).BaseValue(), 2);
    EXPECT_EQ(Distance::Multiply(Distance(6), Ratio(0.5)).BaseValue(), 3);
    EXPECT_EQ(Distance::Multiply(Ratio(0.5), Distance(6)).BaseValue(), 3);
    EXPECT_EQ(Ratio::Multiply(Ratio(0.5), Ratio(0.5)).BaseValue(), 0.25);
    EXPECT_EQ(Distance(6).Divide(Distance(3)).BaseValue(), 2);
}

TEST(Operators, ComparisonPutsNaNBelowEveryNumber) {
    const Distance nan(std::nan(""));
    EXPECT_EQ(nan.CompareTo(Distance(-1e300)), -1);
    EXPECT_EQ(nan.CompareTo(nan), 0);
    EXPECT_EQ(Distance(1).CompareTo(Distance(2)), -1);
    EXPECT_TRUE(nan < Distance(-1e300));
    EXPECT_TRUE(Distance(2) > Distance(1));
    EXPECT_TRUE(Distance(2) == Distance(2));
    EXPECT_FALSE(Distance(2).Equals(Distance(2.0000001)));
    EXPECT_EQ(Distance().BaseValue(), 0);
}

}  // namespace
