// Reactions to the viewer's attention: the size window, the gaze thresholds, the cool-off, the start-up
// wait, and the sound and animation triggers.
#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <vector>

#include "ScaleScene.h"
#include "app/scale/InteractiveBehaviourBase.h"
#include "app/scale/PlaySound.h"
#include "engine/audio/AudioClip.h"
#include "engine/audio/AudioSource.h"
#include "engine/core/Time.h"
#include "engine/render/Animator.h"

namespace app {
namespace {

class CountingBehaviour : public InteractiveBehaviourBase {
  public:
    void OnAttentionEvent() override { attention.push_back(engine::Time::SinceStartPrecise()); }
    void OnInattentionEvent() override { inattention.push_back(engine::Time::SinceStartPrecise()); }
    std::vector<double> attention;
    std::vector<double> inattention;
};

// The viewer stands at the origin looking along +z; the object stands 5 units away at a chosen heading.
class AttentionTest : public testing::ScaleScene {
  protected:
    AttentionTest() {
        object = &AddObject("Owl", 1);
        object->FixedPositionOnly = true;
        object->NoInfo = true;
        Arrange();
        controller->ScaleMagnitude = 1;  // one order of magnitude: inside the default window
    }

    void PlaceAt(float heading) {
        const float h = glm::radians(heading);
        object->FixedPosition = {5 * std::sin(h), 0, 5 * std::cos(h)};
    }

    // On a node inside the object, looking at the object's centre.
    template <class T = CountingBehaviour, class F>
    T& AddBehaviour(F&& fill) {
        engine::Node& node = world->CreateNode("Reaction", &object->GetNode());
        return Create<T>(node, [&](T& b) {
            b.pointOfInterest = &object->GetNode();
            fill(b);
        });
    }
    CountingBehaviour& AddBehaviour() {
        return AddBehaviour([](CountingBehaviour&) {});
    }

    double Now() const { return engine::Time::SinceStartPrecise(); }

    ScalerObject* object = nullptr;
};

TEST_F(AttentionTest, FiresOnlyWhileTheObjectIsWithinTheSizeWindow) {
    PlaceAt(0);
    controller->ScaleMagnitude = 0.5f;
    CountingBehaviour& b = AddBehaviour();
    Frames(250);
    EXPECT_TRUE(b.attention.empty());
    controller->ScaleMagnitude = 1.3f;
    Frames(50);
    EXPECT_TRUE(b.attention.empty());

    controller->ScaleMagnitude = -0.9f;
    const double inside = Now();
    FramesUntil([&] { return !b.attention.empty(); }, 100);
    ASSERT_EQ(b.attention.size(), 1u);
    EXPECT_LE(b.attention[0] - inside, 0.5 + testing::kFrame);
    EXPECT_TRUE(b.inattention.empty());
}

TEST_F(AttentionTest, KeepingTheGazeOnThePointFiresAgainOnlyAfterTheCoolOff) {
    PlaceAt(0);
    CountingBehaviour& b = AddBehaviour();
    Frames(2000);  // 40 s
    ASSERT_EQ(b.attention.size(), 2u);
    EXPECT_GE(b.attention[0], 2);
    EXPECT_LE(b.attention[0], 2.5 + testing::kFrame);
    const double gap = b.attention[1] - b.attention[0];
    EXPECT_GE(gap, 30 - 1e-6);
    EXPECT_LE(gap, 30.5 + 2 * testing::kFrame);
}

TEST_F(AttentionTest, TheThresholdAnglesThemselvesCount) {
    struct Case {
        float heading;
        float attentionThreshold;
        float inattentionThreshold;
        bool attention;
        bool inattention;
    };
    const Case cases[] = {
        {0, 0, 170, true, false},    {29, 30, 170, true, false},  {31, 30, 170, false, false},
        {180, 30, 180, false, true}, {171, 30, 170, false, true}, {169, 30, 170, false, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.heading);
        PlaceAt(c.heading);
        CountingBehaviour& b = AddBehaviour([&](CountingBehaviour& r) {
            r.AttentionThreshold = c.attentionThreshold;
            r.InattentionThreshold = c.inattentionThreshold;
        });
        Frames(150);
        EXPECT_EQ(!b.attention.empty(), c.attention);
        EXPECT_EQ(!b.inattention.empty(), c.inattention);
        world->Destroy(b.GetNode());
    }
}

TEST_F(AttentionTest, DisablingDuringTheFirstTwoSecondsRestartsTheWait) {
    PlaceAt(0);
    CountingBehaviour& b = AddBehaviour();
    Frames(75);
    b.SetEnabled(false);
    Frames(10);
    b.SetEnabled(true);
    const double enabled = Now();
    FramesUntil([&] { return !b.attention.empty(); }, 200);
    ASSERT_EQ(b.attention.size(), 1u);
    EXPECT_GE(b.attention[0] - enabled, 2);
    EXPECT_LE(b.attention[0] - enabled, 2.5 + 2 * testing::kFrame);
}

TEST_F(AttentionTest, PlaySoundPlaysOnlyOnEventsAndTriggersTheAnimators) {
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
