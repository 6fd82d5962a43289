// The star field: a ball of stars coloured along a spectrum strip.
#include "app/visuals/StarsGenerator.h"

#include <gtest/gtest.h>

#include <vector>

#include "CloudTestWorld.h"
#include "engine/core/Random.h"
#include "engine/render/Texture2D.h"

namespace app {
namespace {

using StarsGeneratorTest = testing::CloudTestWorld;

TEST_F(StarsGeneratorTest, ABallOfStarsOfItsOwnCountAndRadiusColouredFromTheStrip) {
    engine::Random::Seed(51);
    // Red at the left end, blue at the right, two rows.
    const std::vector<engine::Color> strip{{1, 0, 0, 1}, {0, 0, 1, 1}, {1, 0, 0, 1}, {0, 0, 1, 1}};
    auto spectrum = engine::Texture2D::FromPixels(2, 2, strip);
    spectrum->wrapClamp = true;
    const StarsGenerator& stars = MakeCloud<StarsGenerator>([&](StarsGenerator& s, BillboardGenerator& b) {
        s.ColorSpectrum = spectrum;
        // What the billboard generator was authored with is overridden.
        b.Billboards = 5;
        b.DistanceRange = 1;
    });
    const engine::Mesh& mesh = MeshOf(stars);
    const auto centres = Centres(mesh);
    ASSERT_EQ(centres.size(), 1000u);
    int outerHalf = 0, reddish = 0;
    for (const engine::Vec3 c : centres) {
        EXPECT_LE(glm::length(c), 200 + 1e-3f);
        outerHalf += glm::length(c) > 100;
    }
    for (size_t v = 0; v < mesh.colors.size(); v += 4) {
        EXPECT_NEAR(mesh.colors[v].r + mesh.colors[v].b, 1, 1e-5);
        EXPECT_EQ(mesh.colors[v].g, 0);
        reddish += mesh.colors[v].r > 0.5f;
    }
    // Filled as a ball: seven eighths of its volume lies beyond half the radius.
    EXPECT_NEAR(outerHalf / 1000.0, 0.875, 0.04);
    EXPECT_NEAR(reddish / 1000.0, 0.5, 0.06);
    EXPECT_EQ(stars.GetComponent<BillboardGenerator>()->Distribution,
              BillboardGenerator::DistributionType::Sphere);
}

TEST_F(StarsGeneratorTest, RegenerateBuildsNewStarsAndASpectrumIsRequired) {
    auto spectrum = engine::Texture2D::FromPixels(1, 1, std::vector<engine::Color>{engine::Color::White()});
    ExpectRegenerateReplacesTheMesh(MakeCloud<StarsGenerator>([&](StarsGenerator& s, BillboardGenerator&) {
        s.ColorSpectrum = spectrum;
        s.Stars = 40;
    }));
    EXPECT_THROW(MakeCloud<StarsGenerator>([](StarsGenerator&, BillboardGenerator&) {}), std::runtime_error);
}

}  // namespace
}  // namespace app
