#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <string>
#include <vector>

#include "quantities/Mensurae.h"

using namespace Mensurae;

namespace {

class Formatting : public testing::Test {
  protected:
    void SetUp() override { Culture::SetCurrent("en-US"); }
};

TEST_F(Formatting, AutoPicksTheBestDefaultUnit) {
    const struct {
        double metres;
        const char* expected;
    } cases[] = {
        {1234.5, "1.23 km"}, {0.5, "50.00 cm"},     {1.7, "1.70 m"},   {5e20, "52,850.04 ly"},
        {3e-11, "0.30 Å"},   {-1234.5, "-1.23 km"}, {1e-9, "1.00 nm"}, {0.999e-9, "9.99 Å"},
        {1.5e11, "1.00 AU"}, {0, "0.00"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(Mensura::FormatAuto(Distance(c.metres), "N2", false), c.expected);
    EXPECT_EQ(Mensura::FormatAuto(Distance(1234.5), "N2", true), "1.23 kilometers");
    EXPECT_EQ(Mensura::FormatAuto(Distance(1234.5), "", false), "1.2345 km");
}

TEST_F(Formatting, AutoWithGivenGroups) {
    // The groups size labels use in metric mode.
    UnitGroup tiny;
    for (const IUnit* unit : {&SI<Distance>::Pico(), &SI<Distance>::Femto(), &SI<Distance>::Atto()}) {
        tiny.RegisterUnit(*unit);
    }
    const std::vector<UnitGroup*> metric{&UnitGroup::Scientific(), &UnitGroup::Molecular(),
                                         &UnitGroup::Astronomical(), &UnitGroup::CommonMetric(), &tiny};
    EXPECT_EQ(Mensura::FormatAuto(Distance(1e-13), "N2", false, &metric), "100.00 fm");
    EXPECT_EQ(Mensura::FormatAuto(Distance(2e-12), "N2", false, &metric), "2.00 pm");
    EXPECT_EQ(Mensura::FormatAuto(Distance(1e-10), "N2", false, &metric), "1.00 Å");
    EXPECT_EQ(Mensura::FormatAuto(Distance(3e16), "N2", false, &metric), "3.17 ly");

    EXPECT_EQ(Mensura::FormatAuto(Distance(1609.344), "N2", false, UnitGroup::Imperial()), "1.00 mi");
    EXPECT_EQ(Mensura::FormatAuto(Distance(0.5), "N0", false, UnitGroup::Imperial()), "2 ft");
}

TEST_F(Formatting, AutoWithoutACandidateUnitFailsNamingTheType) {
    const std::vector<UnitGroup*> scientificOnly{&UnitGroup::Scientific()};
    EXPECT_EQ(Mensura::SelectBestUnit(Distance(5), scientificOnly), nullptr);
    EXPECT_EQ(Mensura::SelectBestUnit(Distance(5), {}), nullptr);
    try {
        Mensura::FormatAuto(Distance(5), "N2", false, &scientificOnly);
        FAIL() << "no error";
    } catch (const MensuraException& error) {
        EXPECT_NE(std::string(error.what()).find("Distance"), std::string::npos) << error.what();
    }
    // Zero needs no unit, whatever the groups.
    EXPECT_EQ(Mensura::FormatAuto(Distance(0), "N2", false, &scientificOnly), "0.00");
    EXPECT_EQ(Mensura::FormatAuto(Time(0), "", true, UnitGroup::Imperial()), "0");
}

TEST_F(Formatting, BestUnitAtTheBoundaries) {
    const std::vector<UnitGroup*>& common = UnitGroup::DefaultUnitGroups();
    const struct {
        double metres;
        const IUnit* expected;
    } cases[] = {
        {1e-9, &SI<Distance>::Nano()},  // log10 of exactly 1 counts as large enough
        {SI<Distance>::Nano().Ratio(), &SI<Distance>::Nano()},
        {0.999e-9, &Distance::Angstrom()},
        {0, &Distance::Angstrom()},
        {std::nan(""), &Distance::Angstrom()},
        {1e-30, &Distance::Angstrom()},
        {std::numeric_limits<double>::infinity(), &Distance::Lightyear()},
        {-2000, &SI<Distance>::Kilo()},
        {999.999, &Distance::Meter()},
    };
    for (const auto& c : cases)
        EXPECT_EQ(Mensura::SelectBestUnit(Distance(c.metres), common), c.expected) << c.metres;

    EXPECT_EQ(Mensura::SelectBestUnit(Temperature(300), common), &Temperature::Kelvin());
    EXPECT_EQ(Mensura::SelectBestUnit(Temperature(0.5), common)->Ratio(), 0);
    EXPECT_EQ(Mensura::SelectBestUnit(Time(90), common), &Time::Minute());
}

TEST_F(Formatting, AsAUnitWithAndWithoutOverrideName) {
    const Distance d(1500);
    EXPECT_EQ(Mensura::FormatAs(d, SI<Distance>::Kilo(), "N1", false), "1.5 km");
    EXPECT_EQ(Mensura::FormatAs(d, SI<Distance>::Kilo(), "N1", true), "1.5 kilometers");
    EXPECT_EQ(Mensura::FormatAs(d, SI<Distance>::Kilo(), "N1", true, ""), "1.5");
    EXPECT_EQ(Mensura::FormatAs(d, SI<Distance>::Kilo(), "N1", false, " klicks"), "1.5 klicks");
    EXPECT_EQ(Mensura::FormatAs(Angle(std::acos(-1.0) / 4), Angle::Degree(), "0", false), "45°");
    EXPECT_EQ(Mensura::FormatAs(Distance(1), Distance::Meter(), "#", true), "1 meters");
    EXPECT_EQ(Mensura::FormatAs(Ratio(0.25), Ratio::Percent(), "", false), "25 %");
}

TEST_F(Formatting, AsANamedUnitWritesTheNameAgainstTheNumber) {
    EXPECT_EQ(Mensura::FormatAs(Distance(1500), "km", "N1", false), "1.5km");
    EXPECT_EQ(Mensura::FormatAs(Distance(1500), "kilometre", "N1", true), "1.5kilometre");
    try {
        Mensura::FormatAs(Distance(1500), "KM", "N1", false);
        FAIL() << "no error";
    } catch (const UnitNameNotFoundException& error) {
        EXPECT_EQ(error.UnitName(), "KM");
    }
}

struct CompoundCase {
    const char* name;
    double baseValue;
    const char* expected;
};

template <class T>
void ExpectCompounds(const CompoundFormatInfo<T>& format, std::initializer_list<CompoundCase> cases) {
    for (const CompoundCase& c : cases) {
        EXPECT_EQ(Mensura::FormatCompound(T(c.baseValue), format), c.expected) << c.name;
    }
}

TEST_F(Formatting, PredefinedCompoundFormats) {
    ExpectCompounds(Time::HourMinuteSecond(), {{"3725 s", 3725, "1:02:05"},
                                               {"125 s", 125, "0:02:05"},
                                               {"7200 s", 7200, "2:00:00"},
                                               {"3720 s", 3720, "1:02:00"},
                                               {"0 s", 0, "0:00:00"},
                                               {"100 h", 360000, "100:00:00"}});
    ExpectCompounds(Time::HourMinuteSecond_Symbol(), {{"3725 s", 3725, "1 h 2 m 05 s"},
                                                      {"125 s", 125, "2 m 05 s"},
                                                      {"0.25 s", 0.25, "00 s"},
                                                      {"3605 s", 3605, "1 h 0 m 05 s"}});
    ExpectCompounds(Time::StopWatch(), {{"3725.5 s", 3725.5, "1:02:05:500"}, {"125 s", 125, "02:05:00"}});
    ExpectCompounds(Distance::FeetInches(), {{"1.8 m", 1.8, "5'11\""},
                                             {"0.0508 m", 0.0508, "2\""},
                                             {"1.83 m", 1.83, "6'"},
                                             {"0 m", 0, ""},
                                             {"0.3048 m", 0.3048, "1'"}});
    ExpectCompounds(Angle::DegreeMinSec(), {{"12.5822°", 12.5822 * Angle::Degree().Ratio(), "12°34′56″"},
                                            {"0.5°", 0.5 * Angle::Degree().Ratio(), "30′"}});
}

// A last part that rounds up carries into the parts above it instead of showing a full unit.
TEST_F(Formatting, CompoundRoundsBeforeSplitting) {
    ExpectCompounds(Time::HourMinuteSecond(), {{"59.6 s", 59.6, "0:01:00"}, {"3599.7 s", 3599.7, "1:00:00"}});
    ExpectCompounds(Time::HourMinuteSecond_Symbol(), {{"59.6 s", 59.6, "1 m 00 s"}});
    ExpectCompounds(Distance::FeetInches(), {{"7 ft", 2.1336, "7'"}, {"11.7 in", 0.29718, "1'"}});
    EXPECT_EQ(Mensura::FormatCompound(Distance::Foot() * 7, Distance::FeetInches()), "7'");
    for (int feet = 0; feet < 200; ++feet) {
        EXPECT_EQ(
            Mensura::FormatCompound(Distance::Foot() * feet + Distance::Inch() * 11, Distance::FeetInches()),
            (feet ? std::to_string(feet) + "'" : "") + "11\"");
    }
}

// A negative quantity is the minus sign followed by the compound of its magnitude.
TEST_F(Formatting, CompoundOfANegativeQuantity) {
    ExpectCompounds(Distance::FeetInches(), {{"-0.5 m", -0.5, "-1'8\""}, {"-0.01 m", -0.01, ""}});
    ExpectCompounds(Time::HourMinuteSecond(), {{"-125 s", -125, "-0:02:05"}, {"-0.2 s", -0.2, "0:00:00"}});
    ExpectCompounds(Time::HourMinuteSecond_Symbol(), {{"-125 s", -125, "-2 m 05 s"}});
    Culture::SetCurrent("sv-SE");
    ExpectCompounds(Time::HourMinuteSecond(), {{"-125 s, Swedish minus", -125, "\u22120:02:05"}});
}

TEST_F(Formatting, CompoundOfQuantitiesAtTheEdgesOfTheRange) {
    // Rounded to 15 digits, the largest doubles exceed the range; they must still split, not vanish.
    const std::string huge = Mensura::FormatCompound(Time(1.7976931348623155e308), Time::HourMinuteSecond());
    EXPECT_EQ(huge.substr(0, 15), "499359204128421");
    EXPECT_EQ(
        Mensura::FormatCompound(Time(std::numeric_limits<double>::infinity()), Time::HourMinuteSecond()),
        "∞:00:00");
    EXPECT_EQ(Mensura::FormatCompound(Time(5e-324), Time::HourMinuteSecond()), "0:00:00");
}

TEST_F(Formatting, CompoundPartsAreOrderedLargestFirst) {
    using Part = CompoundFormatInfo<Time>::Info;
    const CompoundFormatInfo<Time> ascending(
        ":", "00", CompoundZeroHandling::LeaveAll, false,
        {Part(Time::Second(), ""), Part(Time::Minute(), "", std::nullopt, "00"), Part(Time::Hour(), "")});
    EXPECT_EQ(&ascending.GetUnit(0), &Time::Hour());
    EXPECT_EQ(ascending.GetSeparator(0), ":");
    EXPECT_EQ(ascending.GetNumberFormat(0), "0");
    EXPECT_EQ(ascending.GetNumberFormat(1), "00");
    for (double seconds : {3725.0, 125.0, 59.6, 7200.0}) {
        EXPECT_EQ(Mensura::FormatCompound(Time(seconds), ascending),
                  Mensura::FormatCompound(Time(seconds), Time::HourMinuteSecond()));
    }
    const std::vector<const Unit<Time>*> units{&Time::Second(), &Time::Hour(), &Time::Minute()};
    EXPECT_EQ(Mensura::FormatCompound(Time(3725), units, " ", CompoundZeroHandling::TrimBeginning, "0", true),
              "1 hours 2 minutes 5 seconds");
    EXPECT_EQ(Mensura::FormatCompound(Time(125), units, " ", CompoundZeroHandling::TrimBeginning, "0", false),
              "2 m 5 s");
}

TEST_F(Formatting, CompoundCopiesOverrideSeparatorAndLastNumberFormat) {
    const CompoundFormatInfo<Time> dotted = Time::HourMinuteSecond().OverrideSeparator(".");
    EXPECT_EQ(Mensura::FormatCompound(Time(3725), dotted), "1.02.05");
    const CompoundFormatInfo<Time> tenths = Time::HourMinuteSecond().OverrideLastNumberFormat("N1");
    EXPECT_EQ(tenths.NumberFormat(), "N1");
    EXPECT_EQ(Mensura::FormatCompound(Time(3725.25), tenths), "1:02:5.3");
    EXPECT_EQ(Mensura::FormatCompound(Time(3725), Time::HourMinuteSecond()),
              "1:02:05");  // the original is unchanged
}

TEST_F(Formatting, CompoundFormatsNeedLinearUnits) {
    using Part = CompoundFormatInfo<Temperature>::Info;
    EXPECT_THROW(CompoundFormatInfo<Temperature>("", "0", CompoundZeroHandling::LeaveAll, false,
                                                 {Part(Temperature::Kelvin()), Part(Temperature::Celsius())}),
                 MensuraException);
    EXPECT_THROW(CompoundFormatInfo<Time>("", "0", CompoundZeroHandling::LeaveAll, false, {}),
                 MensuraException);
}

}  // namespace
