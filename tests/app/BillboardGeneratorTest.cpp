// The billboard cloud: the streams the particle shader reads, and the order in which a driving generator's
// functions are called.
#include "app/visuals/BillboardGenerator.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <stdexcept>
#include <string>

#include "AppTestWorld.h"
#include "engine/core/Node.h"
#include "engine/core/Random.h"
#include "engine/render/Mesh.h"
#include "engine/render/MeshHolder.h"

namespace app {
namespace {

using Distribution = BillboardGenerator::DistributionType;

class BillboardGeneratorTest : public testing::AppTestWorld {
  protected:
    BillboardGenerator& Make(int billboards, Distribution distribution = Distribution::Cube) {
        engine::Node& node = world->CreateNode("Cloud");
        return Create<BillboardGenerator>(node, [&](BillboardGenerator& g) {
            g.Billboards = billboards;
            g.Distribution = distribution;
            g.AutoGenerate = false;
        });
    }
};

TEST_F(BillboardGeneratorTest, EveryCornerOfABillboardSitsAtItsCentreAndTheBoundsHoldTheCentresOnly) {
    struct Case {
        const char* name;
        Distribution distribution;
    };
    for (const Case& c : {Case{"a cube of edge 4", Distribution::Cube}, Case{"a ball", Distribution::Sphere},
                          Case{"a shell", Distribution::SphereShell}}) {
        SCOPED_TRACE(c.name);
        engine::Random::Seed(3);
        BillboardGenerator& generator = Make(400, c.distribution);
        generator.DistanceRange = 4;
        const auto mesh = generator.Generate();
        ASSERT_EQ(mesh->positions.size(), 1600u);
        ASSERT_EQ(mesh->uv0.size(), 1600u);
        ASSERT_EQ(mesh->uv1.size(), 1600u);
        ASSERT_EQ(mesh->colors.size(), 1600u);
        ASSERT_EQ(mesh->indices.size(), 2400u);
        engine::Vec3 lo(1e9f), hi(-1e9f);
        for (size_t i = 0; i < 400; ++i) {
            const engine::Vec3 centre = mesh->positions[4 * i];
            for (size_t j = 1; j < 4; ++j)
                ASSERT_EQ(mesh->positions[4 * i + j], centre);
            const float r = glm::length(centre);
            if (c.distribution == Distribution::Cube) {
                EXPECT_LE(glm::max(glm::abs(centre.x), glm::max(glm::abs(centre.y), glm::abs(centre.z))), 2);
            } else if (c.distribution == Distribution::Sphere) {
                EXPECT_LE(r, 4 + 1e-4f);
            } else {
                EXPECT_NEAR(r, 4, 1e-4f);
            }
            lo = glm::min(lo, centre);
            hi = glm::max(hi, centre);
        }
        EXPECT_EQ(mesh->bounds.center, (lo + hi) * 0.5f);
        EXPECT_EQ(mesh->bounds.extents, (hi - lo) * 0.5f);
        // The cloud fills its volume rather than sitting at one point.
        EXPECT_GT(hi.x - lo.x, 3);
    }
}

TEST_F(BillboardGeneratorTest, UnrolledCornersAndASingleCellAtlasGiveTheCornersInTheirOrder) {
    engine::Random::Seed(11);
    BillboardGenerator& generator = Make(50);
    generator.RotationRange = 0;
    const auto mesh = generator.Generate();
    const float hi = 0.8535534f, lo = 0.1464466f;
    const engine::Vec2 direction[4] = {{hi, hi}, {hi, lo}, {lo, lo}, {lo, hi}};
    const engine::Vec2 cell[4] = {{1, 1}, {1, 0}, {0, 0}, {0, 1}};
    for (size_t i = 0; i < 50; ++i) {
        for (size_t j = 0; j < 4; ++j) {
            SCOPED_TRACE("billboard " + std::to_string(i) + ", corner " + std::to_string(j));
            const size_t v = 4 * i + j;
            EXPECT_NEAR(mesh->uv0[v].x, direction[j].x, 4e-7);
            EXPECT_NEAR(mesh->uv0[v].y, direction[j].y, 4e-7);
            EXPECT_NEAR(mesh->uv1[v].x, cell[j].x, 2e-7);  // a unit in the last place of 1
            EXPECT_NEAR(mesh->uv1[v].y, cell[j].y, 2e-7);
            EXPECT_TRUE(mesh->uv1[v].x >= 0 && mesh->uv1[v].x <= 1 && mesh->uv1[v].y >= 0 &&
                        mesh->uv1[v].y <= 1);
        }
    }
}

TEST_F(BillboardGeneratorTest, ARolledBillboardIsASquareOnTheUnitCircleShowingOneWholeAtlasCell) {
    engine::Random::Seed(5);
    BillboardGenerator& generator = Make(300);
    generator.TextureAtlasSize = 4;
    const auto mesh = generator.Generate();
    bool someRolled = false;
    for (size_t i = 0; i < 300; ++i) {
        const engine::Vec2 first = mesh->uv0[4 * i] * 2.0f - 1.0f;
        someRolled = someRolled || std::abs(first.x - first.y) > 0.1f;
        const engine::Vec2 cellLow = glm::min(mesh->uv1[4 * i], mesh->uv1[4 * i + 2]);
        for (size_t j = 0; j < 4; ++j) {
            const engine::Vec2 corner = mesh->uv0[4 * i + j] * 2.0f - 1.0f;
            const engine::Vec2 next = mesh->uv0[4 * i + (j + 1) % 4] * 2.0f - 1.0f;
            EXPECT_NEAR(glm::length(corner), 1, 1e-5);
            EXPECT_NEAR(glm::dot(corner, next), 0, 1e-5);  // a quarter turn apart
            const engine::Vec2 uv = mesh->uv1[4 * i + j];
            EXPECT_TRUE(uv.x >= 0 && uv.x <= 1 && uv.y >= 0 && uv.y <= 1);
            // Inside one cell of a quarter of the atlas, which starts on a cell boundary.
            EXPECT_NEAR(std::fmod(cellLow.x, 0.25f), 0, 1e-6);
            EXPECT_LE(uv.x - cellLow.x, 0.25f + 1e-6f);
            EXPECT_LE(uv.y - cellLow.y, 0.25f + 1e-6f);
        }
        EXPECT_NEAR(glm::length(mesh->uv1[4 * i] - mesh->uv1[4 * i + 2]), 0.25f * std::sqrt(2.0f), 1e-6);
    }
    EXPECT_TRUE(someRolled);
}

// The triangles list every billboard once, in order of the key by which the particle shader thins a far
// cloud, so that the first ones are the ones it keeps.
TEST_F(BillboardGeneratorTest, TwoTrianglesPerBillboardRunFromCornerTwoListedInOrderOfTheThinningKey) {
    engine::Random::Seed(7);
    const auto mesh = Make(600).Generate();
    ASSERT_EQ(mesh->indices.size(), 3600u);
    std::vector<int> listed(600, 0);
    int previousLevel = -1;
    for (size_t t = 0; t < 600; ++t) {
        const uint32_t* triangles = &mesh->indices[6 * t];
        const uint32_t v = triangles[1];
        ASSERT_EQ(v % 4, 0u);
        EXPECT_EQ(std::vector<uint32_t>(triangles, triangles + 6),
                  (std::vector<uint32_t>{v + 2, v, v + 1, v + 3, v, v + 2}));
        ++listed[v / 4];
        // The shader's key of the billboard's random value, from the 1/255 steps a GPU copy holds.
        const float alpha = mesh->colors[v].a;
        EXPECT_FLOAT_EQ(alpha * 255, std::round(alpha * 255));
        const float key = alpha * 113 - std::floor(alpha * 113);
        const int level = static_cast<int>(std::lround(key * 255)) % 255;
        EXPECT_GE(level, previousLevel) << "triangle pair " << t;
        previousLevel = level;
    }
    EXPECT_EQ(std::count(listed.begin(), listed.end(), 1), 600);
    EXPECT_GT(previousLevel, 240);  // the keys spread over the whole range
}

TEST_F(BillboardGeneratorTest, TheColourFunctionTintsButTheAlphaIsTheBillboardsOwnRandomValue) {
    BillboardGenerator& generator = Make(200);
    generator.ColorGenerator = [] { return engine::Color{0.25f, 0.5f, 0.75f, 0.2f}; };
    const auto mesh = generator.Generate();
    float lowest = 1, highest = 0;
    for (size_t i = 0; i < 200; ++i) {
        const engine::Color c = mesh->colors[4 * i];
        EXPECT_EQ(c.r, 0.25f);
        EXPECT_EQ(c.g, 0.5f);
        EXPECT_EQ(c.b, 0.75f);
        for (size_t j = 1; j < 4; ++j)
            EXPECT_EQ(mesh->colors[4 * i + j].a, c.a);
        lowest = std::min(lowest, c.a);
        highest = std::max(highest, c.a);
    }
    EXPECT_LT(lowest, 0.1f);
    EXPECT_GT(highest, 0.9f);
    // Without a colour function the billboards are white.
    EXPECT_EQ(Make(1).Generate()->colors[0].r, 1);
}

TEST_F(BillboardGeneratorTest, ADriverIsAskedForTheNextParticleThenItsPositionThenItsColourOncePerBillboard) {
    BillboardGenerator& generator = Make(25, Distribution::Function);
    std::string calls;
    int particle = -1;
    generator.NextParticle = [&] {
        ++particle;
        calls += 'N';
    };
    generator.PositionGenerator = [&] {
        calls += 'P';
        return engine::Vec3(static_cast<float>(particle), 0, 0);
    };
    generator.ColorGenerator = [&] {
        calls += 'C';
        return engine::Color::White();
    };
    const auto mesh = generator.Generate();
    std::string expected;
    for (int i = 0; i < 25; ++i)
        expected += "NPC";
    EXPECT_EQ(calls, expected);
    // The cursor the driver keeps is the billboard being built.
    for (size_t i = 0; i < 25; ++i)
        EXPECT_EQ(mesh->positions[4 * i + 3].x, static_cast<float>(i));
}

TEST_F(BillboardGeneratorTest, NoBillboardsGiveAnEmptyMeshWithoutCallingOrDrawingAnything) {
    BillboardGenerator& generator = Make(0, Distribution::Function);
    int calls = 0;
    generator.NextParticle = [&] { ++calls; };
    generator.PositionGenerator = [&] {
        ++calls;
        return engine::Vec3(0);
    };
    generator.ColorGenerator = [&] {
        ++calls;
        return engine::Color::White();
    };
    engine::Random::Seed(9);
    const auto mesh = generator.Generate();
    const float next = engine::Random::Value();
    engine::Random::Seed(9);
    EXPECT_EQ(next, engine::Random::Value());
    EXPECT_EQ(calls, 0);
    EXPECT_TRUE(mesh->positions.empty());
    EXPECT_TRUE(mesh->indices.empty());
}

TEST_F(BillboardGeneratorTest, TheMeshIsGivenToTheNodeOnTheFirstTickOnlyWhenAutoGenerateIsSet) {
    for (const bool autoGenerate : {true, false}) {
        SCOPED_TRACE(autoGenerate ? "auto-generating" : "driven");
        engine::Node& node = world->CreateNode("Cloud");
        Create<BillboardGenerator>(node, [&](BillboardGenerator& g) {
            g.Billboards = 7;
            g.AutoGenerate = autoGenerate;
        });
        Frames(1);
        const auto* holder = node.GetComponent<engine::MeshHolder>();
        if (!autoGenerate) {
            EXPECT_EQ(holder, nullptr);
            continue;
        }
        ASSERT_NE(holder, nullptr);
        ASSERT_NE(holder->GetMesh(), nullptr);
        EXPECT_EQ(holder->GetMesh()->positions.size(), 28u);
        // Built to live on the GPU alone.
        EXPECT_TRUE(holder->GetMesh()->WantsRelease());
    }
}

TEST_F(BillboardGeneratorTest, ImpossibleSettingsAreRefusedNamingTheNode) {
    struct Case {
        const char* name;
        int billboards;
        int atlas;
        Distribution distribution;
    };
    for (const Case& c :
         {Case{"a negative count", -1, 1, Distribution::Cube},
          Case{"an atlas of no cells", 10, 0, Distribution::Cube},
          Case{"a function distribution without a function", 10, 1, Distribution::Function}}) {
        SCOPED_TRACE(c.name);
        BillboardGenerator& generator = Make(c.billboards, c.distribution);
        generator.TextureAtlasSize = c.atlas;
        try {
            generator.Generate();
            ADD_FAILURE() << "no error";
        } catch (const std::invalid_argument& e) {
            EXPECT_NE(std::string(e.what()).find("\"Cloud\""), std::string::npos) << e.what();
        }
    }
}

}  // namespace
}  // namespace app
