#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <string>
#include <thread>
#include <vector>

#include "quantities/Mensurae.h"

using namespace Mensurae;

namespace {

using Names = std::vector<std::string>;

TEST(UnitNames, PatternsCombineWithEveryBaseNameInOrder) {
    EXPECT_EQ(SI<Distance>::Kilo().GetUnitNames(),
              (Names{"km", "kilometers", "kilometres", "kilometer", "kilometre"}));
    EXPECT_EQ(Distance::Meter().GetUnitNames(), (Names{"m", "meters", "metres", "meter", "metre"}));
    // A pattern without the placeholder yields one name, however many base names the type has.
    EXPECT_EQ(Distance::Foot().GetUnitNames(), (Names{"ft", "feet"}));
    EXPECT_EQ(Temperature::Celsius().GetUnitNames(), (Names{"°C", "Celsius", "degrees Celsius"}));
}

TEST(UnitNames, LookupIsExactAndCaseSensitive) {
    for (const std::string& name : SI<Distance>::Kilo().GetUnitNames()) {
        EXPECT_EQ(Mensura::GetUnitByName<Distance>(name), &SI<Distance>::Kilo()) << name;
    }
    for (const char* name : {"Km", "km ", " km", "KM", "foot", "", "kilometre "}) {
        EXPECT_EQ(Mensura::GetUnitByName<Distance>(name), nullptr) << name;
    }
    EXPECT_EQ(Mensura::GetUnitByName<Distance>("feet"), &Distance::Foot());
    EXPECT_EQ(Mensura::GetUnitByName<Time>("m"), &Time::Minute());
    EXPECT_EQ(Mensura::GetUnitByName<Angle>("\u2032"), &Angle::ArcMinute());
}

TEST(SIUnits, RatiosArePowersOfTenAndThousandsJoinMetricThousands) {
    for (std::size_t i = 0; i < SIPrefixes.size(); ++i) {
        const UnitSI<Distance>& unit = SI<Distance>::Units()[i];
        const int n = SIPrefixes[i].n;
        EXPECT_EQ(unit.Ratio(), std::pow(10.0, n)) << n;
        EXPECT_EQ(UnitGroup::MetricThousands().HasUnit(unit), n % 3 == 0) << n;
        EXPECT_EQ(unit.DisplayName(false), " " + std::string(SIPrefixes[i].shortPrefix) + "m");
    }
    EXPECT_EQ(SI<Distance>::Micro().DisplayName(false), " \u00B5m");
    EXPECT_EQ(SI<Distance>::Milli().DisplayName(true), " millimeters");
    EXPECT_TRUE(UnitGroup::Metric().HasUnit(Distance::Meter()));
    EXPECT_TRUE(UnitGroup::MetricThousands().HasUnit(Distance::Meter()));
}

TEST(UnitConversion, LinearUnitsConvertBothWays) {
    EXPECT_NEAR(Distance::Foot().ConvertTo(Distance(0.3048)), 1, 1e-15);
    EXPECT_EQ(Distance::Foot().ConvertFrom(1.0).BaseValue(), 0.3048);
    // A quantity passed in is read as a number of the unit: 2 "metres" of feet.
    EXPECT_NEAR(Distance::Foot().ConvertFrom(Distance(2)).BaseValue(), 0.6096, 1e-15);
    EXPECT_NEAR((3 * Distance::Foot()).BaseValue(), 0.9144, 1e-15);
    EXPECT_NEAR((Distance::Foot() * 3).BaseValue(), 0.9144, 1e-15);
    EXPECT_DOUBLE_EQ(Mensura::ConvertTo(Distance(1500), SI<Distance>::Kilo()), 1.5);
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

TEST(UnitOrder, RatioZeroAndNaNSortFirst) {
    const Unit<Distance> nanRatio(std::nan(""), {}, {" x"}, {" x"});
    const Unit<Distance> otherNaN(std::nan(""), {}, {" y"}, {" y"});
    EXPECT_EQ(nanRatio.CompareTo(Distance::Meter()), -1);
    EXPECT_EQ(Distance::Meter().CompareTo(nanRatio), 1);
    EXPECT_EQ(nanRatio.CompareTo(otherNaN), 0);
    EXPECT_EQ(Temperature::Celsius().CompareTo(Temperature::Kelvin()), -1);
    EXPECT_EQ(Distance::Foot().CompareTo(Distance::Foot()), 0);

    const auto& temperatures = Mensura::GetUnits<Temperature>();
    ASSERT_EQ(temperatures.size(), 3u);
    EXPECT_EQ(temperatures[0]->Ratio(), 0);
    EXPECT_EQ(temperatures[1]->Ratio(), 0);
    EXPECT_EQ(temperatures[2], &Temperature::Kelvin());
}

TEST(Registry, ListsEveryUnitOfATypeByAscendingRatio) {
    const auto& units = Mensura::GetUnits<Distance>();
    EXPECT_EQ(units.size(), 29u);  // 9 declared + 20 prefixed
    EXPECT_EQ(units.front(), &SI<Distance>::Yocto());
    EXPECT_EQ(units.back(), &SI<Distance>::Yotta());
    for (std::size_t i = 1; i < units.size(); ++i)
        EXPECT_LE(units[i - 1]->Ratio(), units[i]->Ratio());
    EXPECT_EQ(Mensura::GetUnits<Mass>().size(), 22u);
    EXPECT_EQ(Mensura::GetUnits<Angle>().size(), 24u);
    EXPECT_EQ(Mensura::GetUnits<Voltage>().size(), 21u);
    EXPECT_EQ(Mensura::GetUnits<Time>().size(), 4u);
}

TEST(Registry, ADuplicateNameStopsTheTableNamingTypeAndName) {
    const Unit<Distance> first(5, {}, {" zz"}, {" zeds"});
    const Unit<Distance> second(7, {}, {" zy"}, {" zeds"});
    try {
        UnitTable<Distance> table({&first, &second});
        FAIL() << "no error";
    } catch (const MensuraException& error) {
        EXPECT_NE(std::string(error.what()).find("Distance"), std::string::npos) << error.what();
        EXPECT_NE(std::string(error.what()).find("\"zeds\""), std::string::npos) << error.what();
    }
}

// Each test runs in a process of its own, so this is the library's first use: every thread starts it through
// a different door, and the shared groups must come out whole.
TEST(Registry, ConcurrentFirstUseThroughAnyAccessorBuildsOneRegistry) {
    const std::function<void()> firstUses[] = {
        [] { Mass::Gram(); },
        [] { Distance::Meter(); },
        [] { SI<Voltage>::Kilo(); },
        [] { UnitGroup::Metric(); },
        [] { Time::HourMinuteSecond(); },
        [] { Temperature::Parse("1 °C"); },
        [] { Mensura::GetUnits<Angle>(); },
        [] { Mensura::FormatAuto(Distance(5), "", false); },
    };
    std::vector<std::thread> threads;
    for (const auto& firstUse : firstUses)
        threads.emplace_back(firstUse);
    for (std::thread& thread : threads)
        thread.join();
    // Metric: 19 lengths, 20 masses, 17 angles, 17 each of current, resistance and voltage, 3 rates.
    EXPECT_EQ(UnitGroup::Metric().Units().size(), 19u + 20 + 17 + 3 * 17 + 3);
    // Common: 9 lengths, 7 masses, 3 angles, 16 each electrical, and 12 units of the types without prefixes.
    EXPECT_EQ(UnitGroup::Common().Units().size(), 9u + 7 + 3 + 3 * 16 + 12);
    EXPECT_EQ(UnitGroup::MetricThousands().Units().size(), 6 * 17u);
}

TEST(Exceptions, UnitNameNotFoundCarriesTheNameAndThreeLines) {
    const UnitNameNotFoundException error("KM");
    EXPECT_STREQ(error.what(), "Specified unit name isn't defined by any of the units.");
    EXPECT_EQ(error.UnitName(), "KM");
    EXPECT_EQ(
        error.ToString(),
        "Specified unit name isn't defined by any of the units.\n"
        "Unit Name: KM\n"
        "Mensurae::UnitNameNotFoundException: Specified unit name isn't defined by any of the units.\n");
    const MensuraException& asBase = error;
    EXPECT_EQ(asBase.Message(), error.what());
}

TEST(Exceptions, MensuraExceptionKeepsItsCause) {
    const MensuraException error("outer", std::make_exception_ptr(std::runtime_error("inner")));
    EXPECT_TRUE(error.InnerException());
    EXPECT_EQ(error.ToString(), "Mensurae::MensuraException: outer ---> inner");
}

}  // namespace
