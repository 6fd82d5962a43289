// The spinner: a constant turn about the node's own axes, or a random one when none is authored.
#include "app/visuals/Spinner.h"

#include <gtest/gtest.h>

#include "AppTestWorld.h"
#include "engine/core/Node.h"

namespace app {
namespace {

using SpinnerTest = testing::AppTestWorld;

TEST_F(SpinnerTest, AnAuthoredRateTurnsTheNodeAboutItsOwnAxesEveryFrame) {
    engine::Node& node = world->CreateNode("Cube");
    const engine::Quat start = engine::EulerToQuat({0, 0, 90});
    node.SetLocalRotation(start);
    Create<Spinner>(node, [](Spinner& s) { s.Velocity = {0, 45, 0}; });
    Frames(10);
    // Ten frames of 0.02 s at 45°/s about the node's own y axis, which the start rotation laid along -x.
    const engine::Quat expected = start * engine::EulerToQuat({0, 9, 0});
    EXPECT_GT(std::abs(glm::dot(node.LocalRotation(), expected)), 1 - 1e-5f);
    EXPECT_EQ(node.GetComponent<Spinner>()->Velocity, engine::Vec3(0, 45, 0));
}

TEST_F(SpinnerTest, WithoutARateEachSpinnerPicksItsOwnOfAtMostTwentyDegreesPerSecondPerAxis) {
    const Spinner& a = Create<Spinner>(world->CreateNode("A"), [](Spinner&) {});
    const Spinner& b = Create<Spinner>(world->CreateNode("B"), [](Spinner&) {});
    for (const Spinner* s : {&a, &b}) {
        EXPECT_GT(glm::length(s->Velocity), 0);
        EXPECT_LE(glm::length(s->Velocity), 20 + 1e-4f);
    }
    EXPECT_NE(a.Velocity, b.Velocity);
}

}  // namespace
}  // namespace app
