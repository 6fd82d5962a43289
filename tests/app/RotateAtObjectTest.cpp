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
    // Straight behind and a hair off it, the heading is a half turn; straight above no heading is better
    // than another.
    for (const Case& c :
         {Case{"ahead and to the right", {3, 0, 4}}, Case{"behind, above", {0, 5, -5}},
          Case{"on the left, below", {-6, -2, 1}}, Case{"straight behind", {0, 0, -5}},
          Case{"a hair left of straight behind", {-1e-5f, 1, -5}},
          Case{"behind and far to the right", {40, -3, -0.5f}}, Case{"straight above", {0, 7, 0}}}) {
        SCOPED_TRACE(c.name);
        engine::Node& node = world->CreateNode("Label");
        node.SetPosition(c.position);
        Create<RotateAtObject>(node, [](RotateAtObject&) {});
        Frames(1);
        EXPECT_NEAR(glm::distance(node.Forward(), glm::normalize(c.position)), 0, 1e-5);
        // Only overhead does the up axis lie flat.
        if (c.position.x != 0 || c.position.z != 0) {
            EXPECT_GT(node.Up().y, 0);
        }
        EXPECT_NEAR(node.Right().y, 0, 1e-5);
        EXPECT_NEAR(glm::length(node.LocalRotation()), 1, 1e-6);
    }
}

}  // namespace
}  // namespace app
