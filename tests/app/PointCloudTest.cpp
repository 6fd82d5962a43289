// The point cloud: billboards in a shell, laid out as the particle shader reads them.
#include "app/visuals/PointCloud.h"

#include <gtest/gtest.h>

#include <cmath>
#include <stdexcept>

#include "AppTestWorld.h"
#include "engine/core/Node.h"
#include "engine/core/Random.h"
#include "engine/render/Mesh.h"
#include "engine/render/MeshHolder.h"

namespace app {
namespace {

class PointCloudTest : public testing::AppTestWorld {
  protected:
    PointCloud& Make(int count, int atlas, int cell) {
        engine::Node& node = world->CreateNode("Cloud");
        return Create<PointCloud>(node, [&](PointCloud& p) {
            p.Count = count;
            p.InnerRadius = 4;
            p.OuterRadius = 60;
            p.AtlasSize = atlas;
            p.AtlasCell = cell;
        });
    }
};

TEST_F(PointCloudTest, EachPointIsFourCornersAtItsCentreWithinTheShellShowingItsAtlasCell) {
    engine::Random::Seed(7);
    const PointCloud& cloud = Make(300, 2, 1);
    const auto* holder = cloud.GetComponent<engine::MeshHolder>();
    ASSERT_NE(holder, nullptr);
    const engine::Mesh& mesh = *holder->mesh;
    ASSERT_EQ(mesh.positions.size(), 1200u);
    ASSERT_EQ(mesh.indices.size(), 1800u);
    ASSERT_EQ(mesh.uv0.size(), 1200u);
    ASSERT_EQ(mesh.uv1.size(), 1200u);
    ASSERT_EQ(mesh.colors.size(), 1200u);
    float nearest = 1e9f, farthest = 0;
    for (size_t p = 0; p < 300; ++p) {
        const engine::Vec3 centre = mesh.positions[p * 4];
        const float r = glm::length(centre);
        nearest = std::min(nearest, r);
        farthest = std::max(farthest, r);
        for (size_t c = 0; c < 4; ++c) {
            const size_t v = p * 4 + c;
            EXPECT_EQ(mesh.positions[v], centre);
            // The shader spreads the corner along uv0 × 2 − 1, which lies on the unit circle.
            const engine::Vec2 corner = mesh.uv0[v] * 2.0f - 1.0f;
            EXPECT_NEAR(glm::length(corner), 1, 1e-5);
            // Cell 1 of a 2 × 2 atlas is its bottom right quarter.
            EXPECT_GE(mesh.uv1[v].x, 0.5f);
            EXPECT_LE(mesh.uv1[v].y, 0.5f);
            EXPECT_EQ(mesh.colors[v].a, mesh.colors[p * 4].a);
        }
        // Neighbouring corners are a quarter turn apart, so the billboard is a square.
        const engine::Vec2 a = mesh.uv0[p * 4] * 2.0f - 1.0f, b = mesh.uv0[p * 4 + 1] * 2.0f - 1.0f;
        EXPECT_NEAR(glm::dot(a, b), 0, 1e-5);
    }
    EXPECT_GE(nearest, 4 - 1e-3);
    EXPECT_LE(farthest, 60 + 1e-3);
    // Spread through the shell, not bunched at one radius.
    EXPECT_LT(nearest, 25);
    EXPECT_GT(farthest, 45);
}

TEST_F(PointCloudTest, ACellOutsideTheAtlasIsRefused) {
    EXPECT_THROW(Make(10, 2, 4), std::invalid_argument);
    EXPECT_THROW(Make(-1, 1, 0), std::invalid_argument);
}

}  // namespace
}  // namespace app
