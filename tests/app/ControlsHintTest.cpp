// The one line that tells a viewer at a screen with a mouse how to steer.
#include "app/player/ControlsHint.h"

#include <gtest/gtest.h>

#include "AppTestWorld.h"
#include "engine/core/Node.h"
#include "engine/input/Input.h"

namespace app {
namespace {

class ControlsHintTest : public testing::AppTestWorld {
  protected:
    engine::Node& MakeHint() {
        engine::Node& node = world->CreateNode("Hint");
        node.AddComponent<ControlsHint>();
        return node;
    }
    engine::Input& input = world->Get<engine::Input>();
};

TEST_F(ControlsHintTest, WhereThePointerDoesNotAimThereIsNoHint) {
    input.SetPointerAims(false);
    engine::Node& hint = MakeHint();
    Frames(1);
    EXPECT_FALSE(hint.ActiveSelf());
}

TEST_F(ControlsHintTest, AimingLeavesTheHintAndTheFirstPressTakesItForGood) {
    input.SetPointerAims(true);
    engine::Node& hint = MakeHint();
    Frames(1);
    input.SetPointer({300, 200});
    Frames(5);
    EXPECT_TRUE(hint.ActiveSelf());

    input.SetMouseButton(0, true);
    Frames(1);
    EXPECT_FALSE(hint.ActiveSelf());
    input.SetMouseButton(0, false);
    Frames(5);
    EXPECT_FALSE(hint.ActiveSelf());
}

}  // namespace
}  // namespace app
