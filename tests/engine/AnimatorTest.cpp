// Animator: a trigger plays its clip once at the animator's speed, then the node rests where it was.
#include <gtest/gtest.h>

#include "engine/core/World.h"
#include "engine/render/Animator.h"

using namespace engine;

namespace {

TEST(Animator, TriggerPlaysItsClipOnceAtSpeedThenRests) {
    World world;
    Node& node = world.CreateNode("Prop");
    node.SetLocalPosition(Vec3(0, 2, 0));
    auto* animator = node.AddComponent<Animator>();
    animator->speed = 2;
    AnimatorClip nod{"Attention", {}};
    nod.tracks.push_back({AnimatedProperty::PositionY, AnimationCurve::Linear(0, 0, 1, 1)});
    nod.tracks.push_back({AnimatedProperty::EulerY, AnimationCurve::Linear(0, 0, 1, 90)});
    nod.tracks.push_back({AnimatedProperty::ScaleX, AnimationCurve::Linear(0, 0, 1, 1)});
    animator->clips = {nod};

    animator->SetTrigger("Inattention");  // no clip answers it
    world.Frame(0.05f);
    EXPECT_FALSE(animator->IsPlaying());
    EXPECT_FLOAT_EQ(node.LocalPosition().y, 2);

    animator->SetTrigger("Attention");
    for (int i = 0; i < 5; ++i)
        world.Frame(0.05f);  // 0.25 s at speed 2: halfway
    EXPECT_TRUE(animator->IsPlaying());
    EXPECT_NEAR(node.LocalPosition().y, 2.5f, 1e-4f);
    EXPECT_NEAR(node.LocalEulerAngles().y, 45, 1e-3f);
    EXPECT_NEAR(node.LocalScale().x, 1.5f, 1e-4f);

    // Triggered again mid-way: starts over from the same rest, not from the pose it had reached.
    animator->SetTrigger("Attention");
    world.Frame(0.05f);
    EXPECT_NEAR(node.LocalPosition().y, 2.1f, 1e-4f);

    for (int i = 0; i < 9; ++i)
        world.Frame(0.05f);
    EXPECT_FALSE(animator->IsPlaying());
    EXPECT_FLOAT_EQ(node.LocalPosition().y, 2);
    EXPECT_NEAR(node.LocalEulerAngles().y, 0, 1e-4f);
    EXPECT_FLOAT_EQ(node.LocalScale().x, 1);
    for (int i = 0; i < 10; ++i)
        world.Frame(0.05f);
    EXPECT_FLOAT_EQ(node.LocalPosition().y, 2) << "played once, not looped";

    animator->SetTrigger("Attention");
    world.Frame(0.05f);
    animator->SetEnabled(false);
    EXPECT_FLOAT_EQ(node.LocalPosition().y, 2) << "disabled mid-clip, the node goes back to rest";
}

}  // namespace
