#include <gtest/gtest.h>

#include <cmath>
#include <stdexcept>

#include "quantities/Mensurae.h"

using namespace Mensurae;

namespace {

using DistanceVector = QVector3<Distance>;

TEST(QVector3, IndexerReturnsComponentsAndRejectsOtherAxes) {
    const DistanceVector v(1, 2, 3);
    EXPECT_EQ(v[0].BaseValue(), 1);
    EXPECT_EQ(v[1].BaseValue(), 2);
    EXPECT_EQ(v[2].BaseValue(), 3);
    for (int axis : {-1, 3}) {
        try {
            v[axis];
            ADD_FAILURE() << axis;
        } catch (const std::runtime_error& error) {
            EXPECT_STREQ(error.what(), "Wrong QVector3 axis index. Must be between 0 and 2");
        }
    }
}

TEST(QVector3, LengthAndNormalisation) {
    EXPECT_DOUBLE_EQ(DistanceVector::One().Magnitude().BaseValue(), std::sqrt(3.0));
    EXPECT_EQ(DistanceVector(3, 0, 4).SqrMagnitude().BaseValue(), 25);
    const DistanceVector unit = DistanceVector(3, 0, 4).Normalized();
    EXPECT_DOUBLE_EQ(unit[0].BaseValue(), 0.6);
    EXPECT_EQ(unit[1].BaseValue(), 0);
    EXPECT_DOUBLE_EQ(unit[2].BaseValue(), 0.8);
    EXPECT_TRUE(std::isnan(DistanceVector::Zero().Normalized()[0].BaseValue()));
}

TEST(QVector3, ArithmeticIsComponentWise) {
    const DistanceVector sum =
        DistanceVector(1, 2, 3) + DistanceVector(Distance(10), Distance(20), Distance(30));
    const DistanceVector difference = sum - DistanceVector::One();
    const DistanceVector scaled = difference * 2 / 4;
    EXPECT_EQ(scaled[0].BaseValue(), 5);
    EXPECT_EQ(scaled[1].BaseValue(), 10.5);
    EXPECT_EQ(scaled[2].BaseValue(), 16);
}

TEST(QVector3, TextInOneUnitOrInTheBestUnits) {
    Culture::SetCurrent("en-US");
    const DistanceVector v(1500, 250, 0);
    EXPECT_EQ(v.FormatAs(SI<Distance>::Kilo(), "N2", false), "[1.50 km; 0.25 km; 0.00 km]");
    EXPECT_EQ(v.FormatAuto("N2", false), "[1.50 km; 250.00 m; 0.00]");
    EXPECT_EQ(DistanceVector::Zero().FormatAuto("N2", false), "[0.00; 0.00; 0.00]");
    const std::vector<UnitGroup*> imperial{&UnitGroup::Imperial()};
    EXPECT_EQ(v.FormatAuto("N0", true, &imperial), "[1,640 yards; 273 yards; 0]");
}

}  // namespace
