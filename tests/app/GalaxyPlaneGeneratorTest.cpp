// The galactic band: a flat strip whose depth follows y and x, bent by Power, with a little jitter.
#include "app/visuals/GalaxyPlaneGenerator.h"

#include <gtest/gtest.h>

#include <cmath>

#include "CloudTestWorld.h"
#include "engine/core/Random.h"

namespace app {
namespace {

class GalaxyPlaneGeneratorTest : public testing::CloudTestWorld {
  protected:
    template <class F>
    GalaxyPlaneGenerator& MakeBand(F&& fill) {
        return MakeCloud<GalaxyPlaneGenerator>([&](GalaxyPlaneGenerator& g, BillboardGenerator& b) {
            b.Billboards = 3000;
            fill(g);
        });
    }
};

TEST_F(GalaxyPlaneGeneratorTest, TheDefaultBandIsAStripWhoseDepthFollowsItsHeightAndWidth) {
    engine::Random::Seed(31);
    const engine::Mesh& mesh = MeshOf(MakeBand([](GalaxyPlaneGenerator&) {}));
    for (const engine::Vec3 c : Centres(mesh)) {
        EXPECT_LE(std::abs(c.x), 0.51f);
        EXPECT_LE(std::abs(c.y), 0.21f);
        // Depth y × 0.2 + x × 0.1, moved by at most the jitter radius.
        EXPECT_NEAR(c.z, (c.y * 0.2f + c.x * 0.1f), 0.01f * 1.3f + 1e-4f);
    }
    EXPECT_GT(mesh.bounds.extents.x, 0.49f);
    // Random colours within 0.5 of mid-grey, opaque, and not all alike.
    float reddest = 0;
    for (size_t v = 0; v < mesh.colors.size(); v += 4) {
        const engine::Color c = mesh.colors[v];
        EXPECT_LE(glm::length(engine::Vec3(c.r, c.g, c.b) - engine::Vec3(0.5f)), 0.5f + 1e-5f);
        EXPECT_EQ(c.a, mesh.colors[v + 1].a);
        reddest = std::max(reddest, c.r);
    }
    EXPECT_GT(reddest, 0.9f);
}

TEST_F(GalaxyPlaneGeneratorTest, WithTheMiddleInFrontTheBandCurvesAwayOnBothSides) {
    engine::Random::Seed(32);
    const auto centres = Centres(MeshOf(MakeBand([](GalaxyPlaneGenerator& g) {
        g.MiddleIsFront = true;
        g.PositionRandomization = 0;
        g.Power = 2;
    })));
    float middle = 0, edges = 0;
    int middleCount = 0, edgeCount = 0;
    for (const engine::Vec3 c : centres) {
        const float d = std::abs(c.y) * 0.2f + std::abs(c.x) * 0.1f;
        EXPECT_NEAR(c.z, d * d, 1e-6f);
        if (std::abs(c.x) < 0.1f) middle += c.z, ++middleCount;
        if (std::abs(c.x) > 0.4f) edges += c.z, ++edgeCount;
    }
    EXPECT_GT(edges / static_cast<float>(edgeCount), 2 * middle / static_cast<float>(middleCount));
}

TEST_F(GalaxyPlaneGeneratorTest, AFractionalPowerOfANegativeDepthKeepsItsSignInsteadOfGivingNaN) {
    engine::Random::Seed(33);
    const engine::Mesh& mesh = MeshOf(MakeBand([](GalaxyPlaneGenerator& g) {
        g.Power = 1.5f;
        g.PositionRandomization = 0;
    }));
    int behind = 0;
    for (const engine::Vec3 c : Centres(mesh)) {
        ASSERT_TRUE(std::isfinite(c.z)) << "at x " << c.x << ", y " << c.y;
        const float d = c.y * 0.2f + c.x * 0.1f;
        EXPECT_NEAR(c.z, std::copysign(std::pow(std::abs(d), 1.5f), d), 1e-6f);
        behind += c.z < 0;
    }
    EXPECT_GT(behind, 1000);
    EXPECT_TRUE(std::isfinite(mesh.bounds.center.z) && std::isfinite(mesh.bounds.extents.z));
}

TEST_F(GalaxyPlaneGeneratorTest, RegenerateBuildsANewBand) {
    ExpectRegenerateReplacesTheMesh(MakeBand([](GalaxyPlaneGenerator&) {}));
}

}  // namespace
}  // namespace app
