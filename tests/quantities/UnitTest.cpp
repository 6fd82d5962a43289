// A unit's names, ratio, conversions and order.
#include <gtest/gtest.h>

#include <cmath>
#include <string>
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

}  // namespace
