// Angles in degrees and radians.
#include <gtest/gtest.h>

#include <algorithm>
#include <numbers>

#include "quantities/Mensurae.h"

using namespace Mensurae;

namespace {

TEST(Angle, DegreesAndRadians) {
    EXPECT_EQ(Angle::Degree().Ratio(), 0.017453292519943295);
    EXPECT_DOUBLE_EQ(Angle::Degree().ConvertTo(Angle(std::numbers::pi)), 180);
    const auto& units = Mensura::GetUnits<Angle>();
    const auto at = std::find(units.begin(), units.end(), &Angle::Degree());
    ASSERT_NE(at, units.end());
    EXPECT_EQ(*(at - 1), &SI<Angle>::Centi());
    EXPECT_EQ(*(at + 1), &SI<Angle>::Deci());
}

}  // namespace
