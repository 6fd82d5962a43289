// A node that turns its back on the eye: forward along the line from the eye, up towards the sky.
#include "app/visuals/RotateAtObject.h"

#include <gtest/gtest.h>

#include "AppTestWorld.h"
#include "engine/core/Node.h"

namespace app {
namespace {

using RotateAtObjectTest = testing::AppTestWorld;

TEST_F(RotateAtObjectTest, TheForwardAxisPointsAwayFromTheEyeAndTheUpAxisLeansUp) {
    // Without a player the eye is the origin.
    struct Case {
        const char* name;
        engine::Vec3 position;
    };
    for (const Case& c : {Case{"ahead and to the right", {3, 0, 4}}, Case{"behind, above", {0, 5, -5}},
                          Case{"on the left, below", {-6, -2, 1}}}) {
        SCOPED_TRACE(c.name);
        engine::Node& node = world->CreateNode("Label");
        node.SetPosition(c.position);
        Create<RotateAtObject>(node, [](RotateAtObject&) {});
        Frames(1);
        EXPECT_NEAR(glm::distance(node.Forward(), glm::normalize(c.position)), 0, 1e-5);
        EXPECT_GT(node.Up().y, 0);
        EXPECT_NEAR(node.Right().y, 0, 1e-5);
    }
}

}  // namespace
}  // namespace app
