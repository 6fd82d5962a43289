// The menu's particles: white billboards, placed by the billboard generator's own distribution.
#include "app/visuals/MenuParticleGenerator.h"

#include <gtest/gtest.h>

#include "CloudTestWorld.h"
#include "engine/core/Random.h"

namespace app {
namespace {

using MenuParticleGeneratorTest = testing::CloudTestWorld;
using Distribution = BillboardGenerator::DistributionType;

TEST_F(MenuParticleGeneratorTest, WhiteParticlesAtTheOriginOrWhereTheAuthoredDistributionPutsThem) {
    for (const Distribution distribution : {Distribution::Function, Distribution::SphereShell}) {
        SCOPED_TRACE(distribution == Distribution::Function ? "function" : "shell");
        const auto& particles =
            MakeCloud<MenuParticleGenerator>([&](MenuParticleGenerator&, BillboardGenerator& b) {
                b.Distribution = distribution;
                b.DistanceRange = 5;
                b.Billboards = 200;
            });
        const engine::Mesh& mesh = MeshOf(particles);
        ASSERT_EQ(mesh.positions.size(), 800u);
        for (size_t v = 0; v < mesh.positions.size(); ++v) {
            EXPECT_NEAR(glm::length(mesh.positions[v]), distribution == Distribution::Function ? 0 : 5, 1e-4);
            EXPECT_EQ(mesh.colors[v].r, 1);
            EXPECT_EQ(mesh.colors[v].g, 1);
            EXPECT_EQ(mesh.colors[v].b, 1);
        }
    }
}

TEST_F(MenuParticleGeneratorTest, RegenerateBuildsNewParticles) {
    ExpectRegenerateReplacesTheMesh(
        MakeCloud<MenuParticleGenerator>([](MenuParticleGenerator&, BillboardGenerator& b) {
            b.Distribution = Distribution::Sphere;
            b.Billboards = 30;
        }));
}

}  // namespace
}  // namespace app
