// Bodies on circles round their controller, sized and spaced from its reference values.
#include "app/visuals/OrbitBody.h"

#include <gtest/gtest.h>

#include <cmath>

#include "AppTestWorld.h"
#include "app/visuals/OrbitController.h"
#include "engine/core/Node.h"

namespace app {
namespace {

class OrbitBodyTest : public testing::AppTestWorld {
  protected:
    OrbitController& MakeController() {
        engine::Node& centre = world->CreateNode("Sun");
        centre.SetPosition({5, 1, 0});
        return Create<OrbitController>(centre, [](OrbitController& c) {
            c.OrbitRef = 1.5f;
            c.SizeRef = 0.1f;
            c.TimeRef = 2;
        });
    }
};

TEST_F(OrbitBodyTest, ABodyCirclesItsControllerAtItsRadiusAndSizesItsRing) {
    OrbitController& controller = MakeController();
    engine::Node& ring = world->CreateNode("Ring");
    engine::Node& planet = world->CreateNode("Planet");
    Create<OrbitBody>(planet, [&](OrbitBody& b) {
        b.Controller = &controller;
        b.OrbitCircle = &ring;
        b.RelativeDistance = 2;
        b.RelativeSize = 3;
        b.RelativeTime = 4;
    });
    for (int frame = 0; frame < 40; ++frame) {
        Frames(1);
        // Half a radian per second: on +z at 0, turning towards +x.
        const float theta = static_cast<float>(world->GameClock().Now()) * 2 / 4;
        const engine::Vec3 local = planet.LocalPosition();
        ASSERT_EQ(planet.Parent(), &controller.GetNode());
        EXPECT_NEAR(local.x, 3 * std::sin(theta), 1e-4);
        EXPECT_NEAR(local.z, 3 * std::cos(theta), 1e-4);
        EXPECT_EQ(local.y, 0);
    }
    EXPECT_NEAR(planet.LocalScale().x, 0.3f, 1e-6);
    EXPECT_EQ(ring.LocalScale(), engine::Vec3(3));
    EXPECT_EQ(ring.Parent(), nullptr);
}

TEST_F(OrbitBodyTest, WithoutAControllerNothingMovesAndWithoutAPeriodTheBodyStaysAtAngleZero) {
    OrbitController& controller = MakeController();
    engine::Node& lone = world->CreateNode("Lone");
    lone.SetPosition({7, 7, 7});
    Create<OrbitBody>(lone, [](OrbitBody& b) { b.RelativeDistance = 2; });
    engine::Node& still = world->CreateNode("Still");
    Create<OrbitBody>(still, [&](OrbitBody& b) {
        b.Controller = &controller;
        b.RelativeDistance = 2;
        b.RelativeSize = 1;
    });
    Frames(5);
    EXPECT_EQ(lone.Position(), engine::Vec3(7, 7, 7));
    EXPECT_EQ(lone.Parent(), nullptr);
    EXPECT_EQ(still.LocalPosition(), engine::Vec3(0, 0, 3));
}

}  // namespace
}  // namespace app
