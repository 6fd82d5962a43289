// A reaction that plays a sound and triggers animators when the viewer looks at an object or away.
#include <gtest/gtest.h>

#include <memory>
#include <vector>

#include "AttentionScene.h"
#include "app/scale/PlaySound.h"
#include "engine/audio/AudioClip.h"
#include "engine/audio/AudioSource.h"
#include "engine/render/Animator.h"

namespace app {
namespace {

class PlaySoundTest : public testing::AttentionScene {};

TEST_F(PlaySoundTest, PlaysOnlyOnEventsAndTriggersTheAnimators) {
    auto clip = std::make_shared<engine::AudioClip>(std::vector<float>(48000, 0.1f), 1, 48000);
    engine::Node& node = world->CreateNode("Speaker", &object->GetNode());
    engine::Animator* wings = world->CreateNode("Wings", &node).AddComponent<engine::Animator>();
    engine::AnimatorClip flap{
        "Attention", {{engine::AnimatedProperty::PositionY, engine::AnimationCurve::Linear(0, 0, 5, 1)}}};
    wings->clips.push_back(flap);
    // Loaded together, as a scene would: the sounds must not play when they are enabled.
    world->BeginCreationBatch();
    auto* hoot = node.AddComponent<engine::AudioSource>();
    auto* rustle = node.AddComponent<engine::AudioSource>();
    hoot->clip = clip;
    rustle->clip = clip;
    auto* reaction = node.AddComponent<PlaySound>();
    reaction->pointOfInterest = &object->GetNode();
    reaction->attentionSound = hoot;
    reaction->inattentionSound = rustle;
    reaction->attentionAnimation = {wings};
    reaction->inattentionAnimation = {wings};
    world->EndCreationBatch();
    // One without anything to play reacts without effect.
    AddBehaviour<PlaySound>([](PlaySound&) {});

    PlaceAt(0);
    Frames(1);
    EXPECT_FALSE(hoot->IsPlaying());
    EXPECT_FALSE(rustle->IsPlaying());
    FramesUntil([&] { return hoot->IsPlaying(); }, 200);
    EXPECT_TRUE(hoot->IsPlaying());
    EXPECT_FALSE(rustle->IsPlaying());
    EXPECT_TRUE(wings->IsPlaying());

    // Turning away plays the other sound; the animators have no clip for "Inattention".
    hoot->Stop();
    PlaceAt(180);
    FramesUntil([&] { return rustle->IsPlaying(); }, 50);
    EXPECT_TRUE(rustle->IsPlaying());
    EXPECT_FALSE(hoot->IsPlaying());
}

}  // namespace
}  // namespace app
