// The galaxy disc: a thin disc of unit radius whose stars take the picture's colour where they stand.
#include "app/visuals/GalaxyGenerator.h"

#include <gtest/gtest.h>

#include <stdexcept>
#include <vector>

#include "CloudTestWorld.h"
#include "engine/core/Random.h"
#include "engine/render/Texture2D.h"

namespace app {
namespace {

class GalaxyGeneratorTest : public testing::CloudTestWorld {
  protected:
    // Red on the left half (u < 0.5), blue on the right.
    static std::shared_ptr<engine::Texture2D> HalfRedHalfBlue() {
        std::vector<engine::Color> pixels;
        for (int y = 0; y < 8; ++y)
            for (int x = 0; x < 8; ++x)
                pixels.push_back(x < 4 ? engine::Color{1, 0, 0, 1} : engine::Color{0, 0, 1, 1});
        auto texture = engine::Texture2D::FromPixels(8, 8, pixels);
        texture->wrapClamp = true;
        return texture;
    }

    GalaxyGenerator& MakeGalaxy(int billboards, float height) {
        return MakeCloud<GalaxyGenerator>([&](GalaxyGenerator& g, BillboardGenerator& b) {
            g.textureSource = HalfRedHalfBlue();
            g.Height = height;
            b.Billboards = billboards;
        });
    }
};

TEST_F(GalaxyGeneratorTest, AThinDiscOfUnitRadiusCrowdedTowardsItsMidPlane) {
    engine::Random::Seed(21);
    const auto centres = Centres(MeshOf(MakeGalaxy(4000, 0.1f)));
    ASSERT_EQ(centres.size(), 4000u);
    int nearMidPlane = 0, above = 0, farOut = 0;
    for (const engine::Vec3 c : centres) {
        EXPECT_LE(c.x * c.x + c.z * c.z, 1 + 1e-5f);
        EXPECT_LE(std::abs(c.y), 0.1f);
        nearMidPlane += std::abs(c.y) < 0.01f;
        above += c.y > 0;
        farOut += c.x * c.x + c.z * c.z > 0.8f * 0.8f;
    }
    // A fifth power puts about 63 % of the stars within a tenth of the height, on both sides equally.
    EXPECT_NEAR(nearMidPlane / 4000.0, 0.63, 0.04);
    EXPECT_NEAR(above / 4000.0, 0.5, 0.04);
    // Even over the disc's area: 36 % of it lies beyond 0.8 of the radius.
    EXPECT_NEAR(farOut / 4000.0, 0.36, 0.04);
}

TEST_F(GalaxyGeneratorTest, EachStarTakesThePicturesColourWhereItStands) {
    engine::Random::Seed(22);
    const engine::Mesh& mesh = MeshOf(MakeGalaxy(1000, 0.1f));
    for (size_t v = 0; v < mesh.positions.size(); v += 4) {
        const float x = mesh.positions[v].x;
        const engine::Color c = mesh.colors[v];
        // The picture's u runs with x; away from the seam the colour is the half's own.
        if (x < -0.2f) {
            EXPECT_TRUE(c.r > 0.99f && c.b < 0.01f) << "at x " << x;
        } else if (x > 0.2f) {
            EXPECT_TRUE(c.b > 0.99f && c.r < 0.01f) << "at x " << x;
        }
        EXPECT_NEAR(c.r + c.b, 1, 1e-5);
    }
}

TEST_F(GalaxyGeneratorTest, RegenerateBuildsANewDisc) {
    ExpectRegenerateReplacesTheMesh(MakeGalaxy(50, 0.1f));
}

TEST_F(GalaxyGeneratorTest, WithoutAPictureOrABillboardGeneratorTheNodeIsNamed) {
    try {
        MakeCloud<GalaxyGenerator>([](GalaxyGenerator&, BillboardGenerator&) {});
        ADD_FAILURE() << "built without a picture";
    } catch (const std::runtime_error& e) {
        EXPECT_NE(std::string(e.what()).find("textureSource"), std::string::npos) << e.what();
    }
    engine::Node& lone = world->CreateNode("Lone Galaxy");
    try {
        Create<GalaxyGenerator>(lone, [](GalaxyGenerator& g) { g.textureSource = HalfRedHalfBlue(); });
        ADD_FAILURE() << "built without a billboard generator";
    } catch (const std::runtime_error& e) {
        EXPECT_NE(std::string(e.what()).find("\"Lone Galaxy\" needs a BillboardGenerator"), std::string::npos)
            << e.what();
    }
}

}  // namespace
}  // namespace app
