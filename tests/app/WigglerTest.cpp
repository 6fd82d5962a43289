// The wiggler: noise sampled every fourth frame, the frames between stepping towards the latest sample,
// and the shared counter that spreads wigglers over the four phases.
#include "app/visuals/Wiggler.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "AppTestWorld.h"
#include "app/AppComponents.h"
#include "engine/core/Node.h"
#include "engine/core/PerlinNoise.h"

namespace app {
namespace {

constexpr engine::Vec3 kAuthored{10, 20, 0};

class WigglerTest : public testing::AppTestWorld {
  protected:
    Wiggler& Make(engine::Vec3 extents, float speed) {
        engine::Node& node = world->CreateNode("Cube");
        node.SetLocalEulerAngles(kAuthored);
        return Create<Wiggler>(node, [&](Wiggler& w) {
            w.AngleExtents = extents;
            w.XYZ_Separation = 5;
            w.Seed = 3;
            w.Offset = 0.5f;
            w.Speed = speed;
        });
    }

    static bool SameTurn(engine::Quat a, engine::Quat b) { return std::abs(glm::dot(a, b)) > 1 - 1e-6f; }
    static bool AtAngles(const engine::Node& node, engine::Vec3 degrees) {
        return SameTurn(node.LocalRotation(), engine::EulerToQuat(degrees));
    }
};

TEST_F(WigglerTest, WigglersStartedOneAfterAnotherSampleOnSpreadFrames) {
    std::vector<Wiggler*> wigglers;
    for (int i = 0; i < 5; ++i)
        wigglers.push_back(&Make({30, 30, 30}, 1));
    // Phases 1, 2, 3, 0, 1: a wiggler samples when its phase reaches 4 (and stays put that frame, at weight
    // 0), and moves on the frame after.
    const std::vector<int> firstMove{4, 3, 2, 5, 4};
    std::vector<int> moved(5, 0);
    for (int frame = 1; frame <= 6; ++frame) {
        Frames(1);
        for (size_t i = 0; i < 5; ++i)
            if (!moved[i] && !AtAngles(wigglers[i]->GetNode(), kAuthored)) moved[i] = frame;
    }
    EXPECT_EQ(moved, firstMove);
}

// Small steps, as authored wigglers take, and steps of more than a quarter turn between frames.
TEST_F(WigglerTest, EachFrameStepsAQuarterOfTheWayFromThePreviousSampleToTheLatest) {
    struct Case {
        const char* name;
        engine::Vec3 extents;
        float speed;
    };
    for (const Case& c : {Case{"gentle", {10, 20, 30}, 0.7f}, Case{"wild", {900, 1400, 2000}, 9}}) {
        SCOPED_TRACE(c.name);
        ResetSharedState();
        const Wiggler& wiggler =
            Make(c.extents, c.speed);  // the first: phase 1, samples on frames 3, 7, 11...
        auto sample = [&](double time) {
            const float t = 0.5f + static_cast<float>(time) * c.speed;
            return engine::Vec3((2 * engine::PerlinNoise(t, 3 - 5) - 1) * c.extents.x,
                                (2 * engine::PerlinNoise(t, 3) - 1) * c.extents.y,
                                (2 * engine::PerlinNoise(t, 3 + 5) - 1) * c.extents.z);
        };
        engine::Vec3 from(0), to(0);
        float widest = 0;
        for (int frame = 1; frame <= 16; ++frame) {
            Frames(1);
            const int phase = (frame + 1) % 4;
            if (phase == 0) {
                from = to;
                to = sample(world->GameClock().Now());
                const engine::Vec3 step = glm::abs(to - from) / 4.0f;
                widest = std::max({widest, step.x, step.y, step.z});
            }
            SCOPED_TRACE("frame " + std::to_string(frame));
            EXPECT_TRUE(AtAngles(wiggler.GetNode(),
                                 kAuthored + from + (to - from) * (0.25f * static_cast<float>(phase))));
        }
        if (c.speed > 1) {
            EXPECT_GT(widest, 90) << "no axis stepped more than a quarter turn in a frame";
        }
    }
}

TEST_F(WigglerTest, NoExtentsKeepTheAuthoredAnglesAndNoSpeedSettlesOnOneSample) {
    const Wiggler& still = Make({0, 0, 0}, 1);
    const Wiggler& frozen = Make({10, 20, 30}, 0);
    Frames(12);
    EXPECT_TRUE(AtAngles(still.GetNode(), kAuthored));
    const engine::Quat settled = frozen.GetNode().LocalRotation();
    EXPECT_FALSE(SameTurn(settled, engine::EulerToQuat(kAuthored)));
    Frames(9);
    EXPECT_TRUE(SameTurn(frozen.GetNode().LocalRotation(), settled));
}

}  // namespace
}  // namespace app
