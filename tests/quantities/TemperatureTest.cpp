// Temperatures, whose units do not share a zero.
#include <gtest/gtest.h>

#include "quantities/Mensurae.h"

using namespace Mensurae;

namespace {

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

}  // namespace
