// The wiggler: noise sampled every fourth frame, the frames between stepping towards the latest sample,
// and the shared counter that spreads wigglers over the four phases.
#include "app/visuals/Wiggler.h"

#include <gtest/gtest.h>

#include <vector>

#include "AppTestWorld.h"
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

TEST_F(WigglerTest, EachFrameStepsAQuarterOfTheWayFromThePreviousSampleToTheLatest) {
    const engine::Vec3 extents{10, 20, 30};
    const Wiggler& wiggler = Make(extents, 0.7f);  // the first: phase 1, samples on frames 3, 7, 11...
    auto sample = [&](double time) {
        const float t = 0.5f + static_cast<float>(time) * 0.7f;
        return engine::Vec3((2 * engine::PerlinNoise(t, 3 - 5) - 1) * extents.x,
                            (2 * engine::PerlinNoise(t, 3) - 1) * extents.y,
                            (2 * engine::PerlinNoise(t, 3 + 5) - 1) * extents.z);
    };
    engine::Vec3 from(0), to(0);
    for (int frame = 1; frame <= 16; ++frame) {
        Frames(1);
        const int phase = (frame + 1) % 4;
        if (phase == 0) {
            from = to;
            to = sample(world->GameClock().Now());
        }
        SCOPED_TRACE("frame " + std::to_string(frame));
        EXPECT_TRUE(AtAngles(wiggler.GetNode(),
                             kAuthored + from + (to - from) * (0.25f * static_cast<float>(phase))));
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
