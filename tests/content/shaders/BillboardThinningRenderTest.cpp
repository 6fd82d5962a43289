// A billboard cloud drawn offscreen with the authored particle shader: drawing only the billboards a camera
// needs shows what the whole cloud shows, with fewer triangles.
#include <gtest/gtest.h>

#include "app/visuals/BillboardGenerator.h"
#include "engine/core/Node.h"
#include "engine/core/Random.h"
#include "tests/engine/backend/gl/gl_fixture.h"

namespace engine::testing {
namespace {

class BillboardThinningRender : public GlTest {
  protected:
    // A ball of `stars` billboards of radius 1, `distance` ahead of the camera, whose stars look smaller
    // than the material's smallest angle, so the shader draws only a share of them.
    MeshRenderer& AddCloud(int stars, float distance) {
        AddCamera(Vec3(0), Color(0, 0, 0, 1));
        engine::Random::Seed(21);
        Node& node = world.CreateNode("cloud");
        node.SetPosition({0, 0, distance});
        auto material =
            std::make_shared<Material>(world.Get<Assets>().Load<Shader>("shaders/particles.shader.json"));
        material->SetFloat("_Size", 0.05f);
        material->SetFloat("_MinAngle", 0.005f);
        material->SetFloat("_MaxAngle", 0.01f);
        auto* renderer = node.AddComponent<MeshRenderer>();
        renderer->SetSharedMaterial(material);
        auto* generator = node.AddComponent<app::BillboardGenerator>();
        generator->AutoGenerate = false;
        generator->Billboards = stars;
        generator->Distribution = app::BillboardGenerator::DistributionType::Sphere;
        generator->Assign(generator->Generate());
        return *renderer;
    }

    std::vector<uint8_t> Frame() {
        DrawFrame();
        return platform->ReadFrame();
    }

    static double Light(const std::vector<uint8_t>& pixels) {
        double sum = 0;
        for (size_t i = 0; i < pixels.size(); i += 4)
            sum += pixels[i] + pixels[i + 1] + pixels[i + 2];
        return sum;
    }
};

TEST_F(BillboardThinningRender, AFarSparseCloudDrawsOnlyTheStarsTheShaderKeepsAndLooksTheSame) {
    MeshRenderer& cloud = AddCloud(100, 30);
    ASSERT_TRUE(cloud.drawnIndices);
    const std::vector<uint8_t> thinned = Frame();
    const int thinnedTriangles = Stats().triangles;
    cloud.drawnIndices = nullptr;
    const std::vector<uint8_t> whole = Frame();
    EXPECT_EQ(Stats().triangles, 200);
    EXPECT_LT(thinnedTriangles, 100);
    EXPECT_GT(thinnedTriangles, 10);
    EXPECT_GT(Light(whole), 0);
    EXPECT_EQ(thinned, whole);
}

TEST_F(BillboardThinningRender, ADenseCloudKeepsFewerStarsThatCarryTheLightOfThoseLeftOut) {
    MeshRenderer& cloud = AddCloud(3000, 30);
    // Faint stars, so that neither the whole cloud nor the brighter stars kept reach white.
    cloud.SharedMaterial()->SetColor("_TintColor", Color(0.3f, 0.3f, 0.3f, 1));
    const std::vector<uint8_t> thinned = Frame();
    const int thinnedTriangles = Stats().triangles;
    const float kept = cloud.SharedMaterial()->GetFloat("_KeptShare");
    cloud.drawnIndices = nullptr;
    cloud.SharedMaterial()->SetFloat("_KeptShare", 1);
    const std::vector<uint8_t> whole = Frame();
    // The shader alone draws about a quarter of the stars; a quarter of those remain.
    EXPECT_LT(kept, 0.5f);
    EXPECT_LT(thinnedTriangles, 6000 / 8);
    EXPECT_NEAR(Light(thinned) / Light(whole), 1, 0.2);
}

}  // namespace
}  // namespace engine::testing
