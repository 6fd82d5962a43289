// The authored shaders drawn offscreen: each does what its parameters say.
#include "engine/render/MeshHolder.h"
#include "tests/engine/backend/gl/gl_fixture.h"

namespace engine::testing {
namespace {

// Offscreen: the authored shaders do what their parameters say.
class AuthoredShaders : public GlTest {
  protected:
    std::shared_ptr<Material> Load(const char* shader) {
        return std::make_shared<Material>(world.Get<Assets>().Load<Shader>(shader));
    }
};

TEST_F(AuthoredShaders, TheOverlayDarkensWithFadeAndBrightensWithWhite) {
    const Color grey{0.4f, 0.6f, 0.8f, 1};
    struct Case {
        float fade, white;
        Color expected;
    };
    const Case cases[] = {
        {0, 0, grey},
        {1, 0, {0, 0, 0, 1}},
        {0.5f, 0, {0.2f, 0.3f, 0.4f, 1}},
        {0, 1, {1, 1, 1, 1}},
        {1, 1, {1, 1, 1, 1}},
        {1, 0.5f, {0.5f, 0.5f, 0.5f, 1}},
        {0, 0.5f, {0.7f, 0.8f, 0.9f, 1}},
    };
    AddCamera(Vec3(0), grey);
    auto overlay = Load("shaders/fade-overlay.shader.json");
    // Placed off to the side and small: the overlay covers the view wherever it stands.
    AddQuad({0.6f, 0.6f, 2}, overlay, 0.1f);
    for (const Case& c : cases) {
        overlay->SetFloat("_Fade", c.fade);
        overlay->SetFloat("_White", c.white);
        DrawFrame();
        EXPECT_TRUE(Near(Centre(), c.expected)) << "fade " << c.fade << " white " << c.white;
        EXPECT_TRUE(Near(PixelAt(1, 1), c.expected)) << "corner, fade " << c.fade << " white " << c.white;
    }
}

TEST_F(AuthoredShaders, TheProgressRingFillsClockwiseFromTheTop) {
    AddCamera(Vec3(0), Color(0, 0, 0, 1));
    auto ring = Load("shaders/progress-ring.shader.json");
    ring->SetColor("_Color", Color(1, 1, 1, 1));
    ring->SetColor("_TrackColor", Color(0, 0, 0, 0));
    AddQuad({0, 0, 2}, ring, 2);
    // Points on the ring as seen on screen: top, right, bottom and left of the centre.
    const int mid = kSize / 2, reach = static_cast<int>(kSize * 0.42f);
    struct Spot {
        const char* name;
        int x, y;
        float turn;  // where it lies, as a fraction of the way round from the top, clockwise
    };
    const Spot spots[] = {{"right", mid + reach, mid, 0.25f},
                          {"bottom", mid, mid - reach, 0.5f},
                          {"left", mid - reach, mid, 0.75f}};
    for (float filled : {0.0f, 0.4f, 0.6f, 0.9f, 1.0f}) {
        ring->SetFloat("_CircleLerp", filled);
        DrawFrame();
        for (const Spot& s : spots) {
            const bool lit = PixelAt(s.x, s.y).r > 0.5f;
            EXPECT_EQ(lit, s.turn < filled) << s.name << " at fill " << filled;
        }
        EXPECT_LT(Centre().r, 0.1f) << "the middle stays empty at fill " << filled;
    }
}

TEST_F(AuthoredShaders, ModelsFadeThroughFadeAndGlowsVanishWithoutGlowBoost) {
    struct Case {
        const char* shader;
        const char* parameter;
        float value;
        bool covers;
    };
    const Case cases[] = {
        {"shaders/lit.shader.json", "_Fade", 1, true},
        {"shaders/lit.shader.json", "_Fade", 0, false},
        {"shaders/star.shader.json", "_Fade", 1, true},
        {"shaders/star.shader.json", "_Fade", 0, false},
        {"shaders/glow.shader.json", "_GlowBoost", 1, true},
        {"shaders/glow.shader.json", "_GlowBoost", 0, false},
        {"shaders/halo.shader.json", "_Fade", 1, true},
        {"shaders/halo.shader.json", "_Fade", 0, false},
        {"shaders/gradient.shader.json", "_Fade", 1, true},
        {"shaders/gradient.shader.json", "_Fade", 0, false},
    };
    const Color background{0, 0, 0.5f, 1};
    AddCamera(Vec3(0), background);
    for (const Case& c : cases) {
        auto material = Load(c.shader);
        material->SetColor("_Color", Color(1, 0.2f, 0.2f, 1));
        material->SetFloat(c.parameter, c.value);
        Node& quad = AddQuad({0, 0, 2}, material, 2);
        DrawFrame();
        EXPECT_EQ(!Near(Centre(), background, 0.05f), c.covers)
            << c.shader << " with " << c.parameter << " " << c.value;
        world.DestroyNow(quad);
    }
}

// A cloud of billboards fades out across the band from "_FadeStart" to "_FadeEnd" away from the eye; both at
// 10000 leave everything in view.
TEST_F(AuthoredShaders, ParticlesFadeAcrossTheirDistanceBand) {
    AddCamera(Vec3(0), Color(0, 0, 0, 1));
    // One billboard two units ahead: four corners at its centre, pointing to the corners of a square.
    auto mesh = std::make_shared<Mesh>();
    const Vec2 corners[] = {{1, 1}, {1, 0}, {0, 0}, {0, 1}};
    for (const Vec2& c : corners) {
        mesh->positions.push_back(Vec3(0, 0, 2));
        mesh->uv0.push_back(c);
        mesh->uv1.push_back(c);
        mesh->colors.push_back(Color(1, 1, 1, 0.5f));
    }
    mesh->indices = {2, 0, 1, 3, 0, 2};
    mesh->RecalculateBounds();
    auto material = Load("shaders/particles.shader.json");
    material->SetFloat("_Size", 0.4f);
    Node& cloud = world.CreateNode("cloud");
    cloud.AddComponent<MeshHolder>()->SetMesh(mesh);
    cloud.AddComponent<MeshRenderer>()->SetSharedMaterial(material);
    struct Case {
        float start, end;
        bool shown;
    };
    const Case cases[] = {{10000, 10000, true}, {3, 5, true}, {0.5f, 1.5f, false}, {1, 3, true}};
    for (const Case& c : cases) {
        material->SetFloat("_FadeStart", c.start);
        material->SetFloat("_FadeEnd", c.end);
        DrawFrame();
        EXPECT_EQ(Centre().r > 0.2f, c.shown) << "band " << c.start << " to " << c.end;
    }
}

}  // namespace
}  // namespace engine::testing
