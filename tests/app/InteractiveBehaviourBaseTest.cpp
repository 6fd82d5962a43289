// Reactions to the viewer's attention: the size window, the gaze thresholds, the cool-off and the start-up
// wait.
#include <gtest/gtest.h>

#include <vector>

#include "AttentionScene.h"
#include "app/scale/InteractiveBehaviourBase.h"
#include "engine/core/Time.h"

namespace app {
namespace {

class CountingBehaviour : public InteractiveBehaviourBase {
  public:
    void OnAttentionEvent() override { attention.push_back(engine::Time::SinceStartPrecise()); }
    void OnInattentionEvent() override { inattention.push_back(engine::Time::SinceStartPrecise()); }
    std::vector<double> attention;
    std::vector<double> inattention;
};

class InteractiveBehaviourBaseTest : public testing::AttentionScene {
  protected:
    template <class F>
    CountingBehaviour& AddBehaviour(F&& fill) {
        return AttentionScene::AddBehaviour<CountingBehaviour>(fill);
    }
    CountingBehaviour& AddBehaviour() {
        return AddBehaviour([](CountingBehaviour&) {});
    }
};

TEST_F(InteractiveBehaviourBaseTest, FiresOnlyWhileTheObjectIsWithinTheSizeWindow) {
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

TEST_F(InteractiveBehaviourBaseTest, KeepingTheGazeOnThePointFiresAgainOnlyAfterTheCoolOff) {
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

TEST_F(InteractiveBehaviourBaseTest, TheThresholdAnglesThemselvesCount) {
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

TEST_F(InteractiveBehaviourBaseTest, DisablingDuringTheFirstTwoSecondsRestartsTheWait) {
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

}  // namespace
}  // namespace app
