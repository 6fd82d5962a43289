// Clusters of galaxies joined by filaments, and distant singletons on the outer sphere.
#include "app/visuals/GalaxyClusterGenerator.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

#include "CloudTestWorld.h"
#include "engine/core/HSBColor.h"
#include "engine/core/Random.h"

namespace app {
namespace {

constexpr int kGalaxiesPerCluster = 30;
constexpr float kClusterRadius = 0.01f;

class GalaxyClusterGeneratorTest : public testing::CloudTestWorld {
  protected:
    GalaxyClusterGenerator& MakeClusters(int clusters, float radius = 1, bool autoGenerate = false) {
        return MakeCloud<GalaxyClusterGenerator>([&](GalaxyClusterGenerator& g, BillboardGenerator& b) {
            g.ClusterCount = clusters;
            g.Radius = radius;
            g.MinClusterCount = g.MaxClusterCount = kGalaxiesPerCluster;
            g.MinClusterRadius = g.MaxClusterRadius = kClusterRadius;
            g.ClusterConnectionDensity = 200;
            b.AutoGenerate = autoGenerate;
        });
    }

    // The centre of each cluster, as the mean of its galaxies.
    static std::vector<engine::Vec3> ClusterCentres(const std::vector<engine::Vec3>& positions,
                                                    int clusters) {
        std::vector<engine::Vec3> centres;
        for (int c = 0; c < clusters; ++c) {
            engine::Vec3 sum(0);
            for (int i = 0; i < kGalaxiesPerCluster; ++i)
                sum += positions[static_cast<size_t>(c * kGalaxiesPerCluster + i)];
            centres.push_back(sum / static_cast<float>(kGalaxiesPerCluster));
        }
        return centres;
    }

    // How far p lies from the middle 70 % of the segment from a to b, as a share of its length.
    static float OffFilament(engine::Vec3 p, engine::Vec3 a, engine::Vec3 b) {
        const float length = glm::distance(a, b);
        const float t = std::clamp(glm::dot(p - a, b - a) / (length * length), 0.15f, 0.85f);
        return glm::distance(p, a + (b - a) * t) / length;
    }
};

TEST_F(GalaxyClusterGeneratorTest, ClustersAreJoinedByFilamentsToTheirNeighboursAndSingletonsLieOutside) {
    engine::Random::Seed(41);
    const GalaxyClusterGenerator& generator = MakeClusters(6);
    const std::vector<engine::Vec3>& positions = generator.ParticlePositions();
    const auto centres = ClusterCentres(positions, 6);
    const size_t galaxies = 6 * kGalaxiesPerCluster;
    ASSERT_GT(positions.size(), galaxies + 3 + 50) << "too few filament billboards";
    for (size_t i = 0; i < galaxies; ++i)
        EXPECT_LE(glm::distance(positions[i], centres[i / kGalaxiesPerCluster]), 2 * kClusterRadius);
    // Every filament billboard lies near the middle of the line between two clusters, and every cluster
    // has at least one filament.
    std::vector<int> filamentsAt(6, 0);
    for (size_t i = galaxies; i + 3 < positions.size(); ++i) {
        float best = 1e9f;
        int a = -1, b = -1;
        for (int x = 0; x < 6; ++x)
            for (int y = x + 1; y < 6; ++y)
                if (const float off = OffFilament(positions[i], centres[static_cast<size_t>(x)],
                                                  centres[static_cast<size_t>(y)]);
                    off < best)
                    best = off, a = x, b = y;
        EXPECT_LE(best, 0.1f + 0.05f) << "billboard " << i << " is on no filament";
        ++filamentsAt[static_cast<size_t>(a)];
        ++filamentsAt[static_cast<size_t>(b)];
    }
    for (int c = 0; c < 6; ++c)
        EXPECT_GT(filamentsAt[static_cast<size_t>(c)], 0) << "cluster " << c << " is joined to nothing";
    for (size_t i = positions.size() - 3; i < positions.size(); ++i)
        EXPECT_NEAR(glm::length(positions[i]), 1, 1e-5);
    // The mesh is those centres in that order.
    EXPECT_EQ(Centres(MeshOf(generator)), positions);
}

// Brightness 0.5..1 and saturation 0.05..0.4, as hue, saturation and brightness: the largest channel is
// the brightness, and the smallest falls short of it by the saturation's share.
TEST_F(GalaxyClusterGeneratorTest, EveryBillboardIsAPaleColourAndTheColoursSpreadRoundTheWheel) {
    engine::Random::Seed(47);
    const std::vector<engine::Color>& colours = MeshOf(MakeClusters(6)).colors;
    std::vector<int> perSector(6, 0);
    float palest = 1, deepest = 0;
    for (size_t v = 0; v < colours.size(); v += 4) {
        const engine::Color c = colours[v];
        const float max = std::max({c.r, c.g, c.b});
        const float saturation = (max - std::min({c.r, c.g, c.b})) / max;
        SCOPED_TRACE("billboard " + std::to_string(v / 4));
        EXPECT_GE(max, 0.5f - 1e-6f);
        EXPECT_LE(max, 1.0f + 1e-6f);
        EXPECT_GE(saturation, 0.05f - 1e-5f);
        EXPECT_LE(saturation, 0.4f + 1e-5f);
        palest = std::min(palest, saturation);
        deepest = std::max(deepest, saturation);
        ++perSector[std::min(static_cast<size_t>(engine::HSBColor::FromColor(c).h * 6), size_t{5})];
    }
    EXPECT_LT(palest, 0.1f);
    EXPECT_GT(deepest, 0.35f);
    for (size_t sector = 0; sector < 6; ++sector)
        EXPECT_GT(perSector[sector], 0) << "no colour in sector " << sector;
}

TEST_F(GalaxyClusterGeneratorTest, FewerThanThreeClustersOrCentresThatAllCoincideBuildNoFilaments) {
    struct Case {
        const char* name;
        int clusters;
        float radius;
    };
    // With radius 0 every centre is the origin: no other centre ever qualifies as a neighbour, and the
    // search ends with no distance at all instead of a filament of unbounded length.
    for (const Case& c : {Case{"two clusters", 2, 1}, Case{"six clusters at one point", 6, 0}}) {
        SCOPED_TRACE(c.name);
        const GalaxyClusterGenerator& generator = MakeClusters(c.clusters, c.radius);
        EXPECT_EQ(generator.ParticlePositions().size(),
                  static_cast<size_t>(c.clusters * kGalaxiesPerCluster + 3));
        EXPECT_EQ(MeshOf(generator).positions.size(), 4 * generator.ParticlePositions().size());
    }
}

TEST_F(GalaxyClusterGeneratorTest, ASecondGenerationWithAutoGenerateLeftOnReadsTheSameCentresAgain) {
    engine::Random::Seed(43);
    GalaxyClusterGenerator& generator = MakeClusters(4, 1, true);
    const auto first = MeshOf(generator).colors;
    Frames(1);  // the billboard generator's own first tick builds the cloud a second time
    const engine::Mesh& second = MeshOf(generator);
    EXPECT_EQ(Centres(second), generator.ParticlePositions());
    EXPECT_NE(second.colors, first);
}

TEST_F(GalaxyClusterGeneratorTest, RegenerateBuildsNewClusters) {
    ExpectRegenerateReplacesTheMesh(MakeClusters(5));
}

}  // namespace
}  // namespace app
