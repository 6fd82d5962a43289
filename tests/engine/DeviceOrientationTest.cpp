#include "engine/headset/DeviceOrientation.h"

#include <gtest/gtest.h>

namespace engine {
namespace {

void ExpectNear(Vec3 actual, Vec3 expected) {
    EXPECT_NEAR(actual.x, expected.x, 1e-5f);
    EXPECT_NEAR(actual.y, expected.y, 1e-5f);
    EXPECT_NEAR(actual.z, expected.z, 1e-5f);
}

TEST(DeviceOrientation, ThePhoneLooksOutOfItsBackWithTheScreensTopAsUp) {
    const struct {
        const char* pose;
        DeviceAngles angles;
        Vec3 forward, up;
    } cases[] = {
        {"upright in portrait", {0, 90, 0, 0}, {0, 0, 1}, {0, 1, 0}},
        {"flat on a table, screen up", {0, 0, 0, 0}, {0, -1, 0}, {0, 0, 1}},
        {"upright, turned a quarter to the left", {90, 90, 0, 0}, {-1, 0, 0}, {0, 1, 0}},
        {"upright, turned a quarter to the right", {-90, 90, 0, 0}, {1, 0, 0}, {0, 1, 0}},
        {"upright in landscape, as in a head mount", {90, 0, -90, 90}, {0, 0, 1}, {0, 1, 0}},
        {"in landscape, leant back halfway to flat",
         {90, 0, -45, 90},
         {0, -0.70710678f, 0.70710678f},
         {0, 0.70710678f, 0.70710678f}},
        {"upside-down landscape", {-90, 0, 90, 270}, {0, 0, 1}, {0, 1, 0}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.pose);
        const Quat head = HeadFromDeviceAngles(c.angles);
        ExpectNear(head * Vec3(0, 0, 1), c.forward);
        ExpectNear(head * Vec3(0, 1, 0), c.up);
    }
}

}  // namespace
}  // namespace engine
