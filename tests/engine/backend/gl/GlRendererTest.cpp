// Offscreen frames read back: layers, passes and blending, render textures, hooks, cameras and the frame.
#include <map>

#include "engine/headset/Headset.h"
#include "engine/render/Light.h"
#include "engine/render/RenderTexture.h"
#include "engine/render/Texture2D.h"
#include "tests/engine/backend/gl/gl_fixture.h"

namespace engine::testing {
namespace {

constexpr Color kRed{1, 0, 0, 1}, kGreen{0, 1, 0, 1}, kBlue{0, 0, 1, 1}, kBlack{0, 0, 0, 1};

TEST_F(GlTest, ALayerLeftOutOfTheMaskHidesItsNode) {
    Camera& camera = AddCamera();
    AddQuad({0, 0, 2}, MakeMaterial("shaders/solid.shader.json", kRed), 2, 5);
    camera.cullingMask = ~(1u << 5);
    DrawFrame();
    EXPECT_TRUE(Near(Centre(), kBlue));
    EXPECT_EQ(Stats().drawCalls, 0);

    camera.cullingMask = 1u << 5;
    DrawFrame();
    EXPECT_TRUE(Near(Centre(), kRed));
    EXPECT_EQ(Stats().drawCalls, 1);
    EXPECT_EQ(Stats().triangles, 2);
}

TEST_F(GlTest, AFadedQuadBlendsOverWhatIsBehindIt) {
    AddCamera({0, 0, 0}, kBlue);
    AddQuad({0, 0, 2}, MakeMaterial("shaders/unlit.shader.json", kRed, 0.5f));
    DrawFrame();
    EXPECT_TRUE(Near(Centre(), {0.5f, 0, 0.5f}));
}

TEST_F(GlTest, TransparentQuadsDrawAfterOpaqueOnesAndBackToFront) {
    AddCamera({0, 0, 0}, kBlack);
    // Created nearest first, so drawing in creation order would give the wrong mix.
    AddQuad({0, 0, 2}, MakeMaterial("shaders/unlit.shader.json", kRed, 0.5f), 2);
    AddQuad({0, 0, 3}, MakeMaterial("shaders/unlit.shader.json", kGreen, 0.5f), 2);
    AddQuad({0, 0, 4}, MakeMaterial("shaders/solid.shader.json", kBlue), 2);
    DrawFrame();
    // Blue, then green over it by half, then red over that by half.
    EXPECT_TRUE(Near(Centre(), {0.5f, 0.25f, 0.25f}));
}

// The journey's camera sees from 3 cm to 10^7 units. Two walls 0.1 % apart, the farther drawn second: an
// ordinary depth buffer gives both the same depth 10^5 units away, and the farther would cover the nearer.
TEST_F(GlTest, WallsCloseTogetherStayInDepthOrderNearAndFar) {
    Camera& camera = AddCamera({0, 0, 0}, kBlack);
    camera.orthographic = false;
    camera.nearClip = 0.03f;
    camera.farClip = 1e7f;
    auto farther = MakeMaterial("shaders/solid.shader.json", kRed);
    farther->SetQueue(farther->Queue() + 1);
    Node& green = AddQuad({}, MakeMaterial("shaders/solid.shader.json", kGreen));
    Node& red = AddQuad({}, farther);
    for (const float distance : {0.5f, 1e2f, 1e5f, 3e6f}) {
        green.SetPosition({0, 0, distance * 0.999f});
        red.SetPosition({0, 0, distance});
        green.SetLocalScale(Vec3(distance, distance, 1));
        red.SetLocalScale(Vec3(distance, distance, 1));
        DrawFrame();
        EXPECT_TRUE(Near(Centre(), kGreen)) << "walls " << distance << " units away";
    }
}

// Draws its camera when asked, the way a mirror renders its reflection just before it is drawn.
class RendersOnRequest : public Component {
  public:
    Camera* camera = nullptr;
    void OnBeforeRender(Camera&) override { camera->Render(); }
};

TEST_F(GlTest, ARenderTextureDrawnOnRequestShowsOnAnotherMaterial) {
    AddCamera({0, 0, 0}, kBlack);
    // The texture's camera sees only layer 6: a red quad over the left half of its view, on green.
    auto texture = std::make_shared<RenderTexture>(32, 32);
    Camera& textureCamera = AddCamera({10, 0, 0}, kGreen);
    textureCamera.cullingMask = 1u << 6;
    textureCamera.targetTexture = texture;
    textureCamera.SetEnabled(false);
    AddQuad({9.5f, 0, 2}, MakeMaterial("shaders/solid.shader.json", kRed), 1, 6).SetLocalScale({1, 2, 1});

    auto shows = MakeMaterial("shaders/solid.shader.json", Color::White());
    shows->SetTexture("_MainTex", texture);
    Node& screen = AddQuad({0, 0, 2}, shows);
    screen.AddComponent<RendersOnRequest>()->camera = &textureCamera;

    DrawFrame();
    EXPECT_TRUE(Near(PixelAt(kSize / 4, kSize / 2), kRed));
    EXPECT_TRUE(Near(PixelAt(3 * kSize / 4, kSize / 2), kGreen));
    EXPECT_EQ(texture->drawCount, 1u);
}

// Counts the before-render hooks it receives, per camera.
class HookCounter : public Component {
  public:
    std::map<const Camera*, int> calls;
    bool currentMatches = true;
    void OnBeforeRender(Camera& camera) override {
        ++calls[&camera];
        currentMatches = currentMatches && Camera::Current() == &camera;
    }
};

TEST_F(GlTest, BeforeRenderHooksRunOncePerCameraThatDrawsTheRenderer) {
    Camera& first = AddCamera();
    Camera& second = AddCamera({0.5f, 0, 0}, kBlue, 1);
    second.clearMode = ClearMode::DepthOnly;
    Camera& blind = AddCamera({0, 0, 0}, kBlue, 2);
    blind.cullingMask = 0;
    Camera& lookingAway = AddCamera({0, 0, 10}, kBlue, 3);

    auto* seen =
        AddQuad({0, 0, 2}, MakeMaterial("shaders/solid.shader.json", kRed)).AddComponent<HookCounter>();
    DrawFrame();
    DrawFrame();
    EXPECT_EQ(seen->calls[&first], 2);
    EXPECT_EQ(seen->calls[&second], 2);
    EXPECT_EQ(seen->calls.count(&blind), 0u);
    EXPECT_EQ(seen->calls.count(&lookingAway), 0u);
    EXPECT_TRUE(seen->currentMatches);
}

TEST_F(GlTest, CamerasDrawInDepthOrderAndClearAsTold) {
    struct Case {
        ClearMode lastClear;
        Color centre, corner;
    };
    // The later camera (depth 1) sees a small green quad; the earlier one (depth 0) a red quad over the
    // frame.
    const Case cases[] = {
        {ClearMode::Color, kGreen, kBlue},
        {ClearMode::DepthOnly, kGreen, kRed},
        {ClearMode::Nothing, kGreen, kRed},
    };
    Camera& later = AddCamera({0, 0, 0}, kBlue, 1);
    later.cullingMask = 1u << 1;
    Camera& earlier = AddCamera({0, 0, 0}, kBlack, 0);
    earlier.cullingMask = 1u << 2;
    AddQuad({0, 0, 2}, MakeMaterial("shaders/solid.shader.json", kGreen), 0.5f, 1);
    AddQuad({0, 0, 3}, MakeMaterial("shaders/solid.shader.json", kRed), 2, 2);
    for (const Case& c : cases) {
        later.clearMode = c.lastClear;
        DrawFrame();
        EXPECT_TRUE(Near(Centre(), c.centre)) << static_cast<int>(c.lastClear);
        EXPECT_TRUE(Near(PixelAt(2, 2), c.corner)) << static_cast<int>(c.lastClear);
    }
}

TEST_F(GlTest, TheSkyBoxFillsWhatNothingCovers) {
    Camera& camera = AddCamera();
    camera.orthographic = false;
    camera.clearMode = ClearMode::Skybox;
    auto sky = std::make_shared<Material>(world.Get<Assets>().Load<Shader>("shaders/skybox.shader.json"));
    sky->SetColor("_SkyColor", kBlue);
    sky->SetColor("_GroundColor", kGreen);
    world.Get<RenderLists>().settings.skybox = sky;
    camera.GetNode().SetEulerAngles({-80, 0, 0});  // looking nearly straight up
    DrawFrame();
    EXPECT_GT(Centre().b, 0.8f);
    camera.GetNode().SetEulerAngles({80, 0, 0});
    DrawFrame();
    EXPECT_GT(Centre().g, 0.8f);
}

TEST_F(GlTest, ReversedCullingShowsBackFacesAndHidesFrontFaces) {
    AddCamera({0, 0, 0}, kBlue);
    AddQuad({0, 0, 2}, MakeMaterial("shaders/solid.shader.json", kRed));
    Node& turned = AddQuad({0, 0, 3}, MakeMaterial("shaders/solid.shader.json", kGreen));
    turned.SetEulerAngles({0, 180, 0});  // its back faces the camera
    DrawFrame();
    EXPECT_TRUE(Near(Centre(), kRed));
    world.Get<RenderLists>().invertCulling = true;
    DrawFrame();
    EXPECT_TRUE(Near(Centre(), kGreen));
}

TEST_F(GlTest, AProjectionSetFromOutsideReplacesTheCamerasOwn) {
    Camera& camera = AddCamera();
    AddQuad({0.5f, 0, 2}, MakeMaterial("shaders/solid.shader.json", kRed), 1);
    DrawFrame();
    EXPECT_TRUE(Near(PixelAt(3 * kSize / 4, kSize / 2), kRed));
    // Mirrored left to right.
    camera.SetProjectionMatrix(glm::scale(camera.ProjectionMatrix(1), Vec3(-1, 1, 1)));
    world.Get<RenderLists>().invertCulling = true;
    DrawFrame();
    EXPECT_TRUE(Near(PixelAt(kSize / 4, kSize / 2), kRed));
    EXPECT_TRUE(Near(PixelAt(3 * kSize / 4, kSize / 2), kBlue));
}

TEST_F(GlTest, AnObliqueNearPlaneClipsWhatLiesBeforeIt) {
    Camera& camera = AddCamera({0, 0, 0}, kBlue);
    camera.orthographic = false;
    AddQuad({0, 0, 2}, MakeMaterial("shaders/solid.shader.json", kRed), 1);
    AddQuad({0, 0, 3}, MakeMaterial("shaders/solid.shader.json", kGreen), 4);
    DrawFrame();
    EXPECT_TRUE(Near(Centre(), kRed));
    // Keeps only what is at least 2.5 units ahead (view space looks down -z), as a mirror's camera does.
    camera.SetProjectionMatrix(camera.CalculateObliqueMatrix({0, 0, -1, -2.5f}, 1));
    DrawFrame();
    EXPECT_TRUE(Near(Centre(), kGreen));
}

TEST_F(GlTest, ADirectionalLightBrightensTheSideFacingItOverTheAmbient) {
    Camera& camera = AddCamera({0, 0, 0}, kBlack);
    camera.orthographicSize = 0.6f;
    world.Get<RenderLists>().settings.ambientLight = {0.2f, 0.2f, 0.2f, 1};
    Node& light = world.CreateNode("light");
    light.AddComponent<Light>()->intensity = 0.8f;
    light.SetEulerAngles({0, -90, 0});  // shining toward -x, from the right
    Node& ball = AddQuad({0, 0, 3}, MakeMaterial("shaders/lit.shader.json", Color::White()), 1);
    ball.GetComponent<MeshHolder>()->mesh = BuiltinMesh("Sphere");
    DrawFrame();
    const int y = kSize / 2;
    EXPECT_TRUE(
        Near(PixelAt(kSize / 2, y), {0.2f, 0.2f, 0.2f}, 0.03f));  // faces the camera, edge-on to the light
    EXPECT_TRUE(Near(PixelAt(8, y), {0.2f, 0.2f, 0.2f}, 0.03f));  // turned away: ambient only
    EXPECT_GT(PixelAt(kSize - 8, y).r, 0.85f);                    // facing the light
}

TEST_F(GlTest, RenderScaleDrawsTheEyeSmallerAndStretchesItOverTheFrame) {
    AddCamera({0, 0, 0}, kBlue);
    auto stripes = std::make_shared<Texture2D>(kSize, 1);
    for (int x = 0; x < kSize; ++x)
        stripes->SetPixel(x, 0, x % 2 ? Color::White() : kBlack);
    stripes->bilinear = false;
    auto striped = MakeMaterial("shaders/solid.shader.json", Color::White());
    striped->SetTexture("_MainTex", stripes);
    AddQuad({0, 0, 3}, striped);
    AddQuad({-0.5f, 0, 2}, MakeMaterial("shaders/solid.shader.json", kRed), 1).SetLocalScale({1, 2, 1});
    auto changesAlongRow = [&](int y) {
        int changes = 0;
        for (int x = kSize / 2 + 1; x < kSize; ++x)
            changes += PixelAt(x, y).r != PixelAt(x - 1, y).r;
        return changes;
    };
    const struct {
        float scale;
        int minChanges, maxChanges;
    } cases[] = {{1, kSize / 2 - 2, kSize / 2}, {0.25f, 0, kSize / 8 + 1}};
    for (const auto& c : cases) {
        world.Get<Headset>().SetRenderScale(c.scale);
        DrawFrame();
        EXPECT_TRUE(Near(PixelAt(kSize / 4, kSize / 4), kRed)) << c.scale;
        EXPECT_TRUE(Near(PixelAt(kSize / 4, 3 * kSize / 4), kRed)) << c.scale;
        const int changes = changesAlongRow(kSize / 2);
        EXPECT_GE(changes, c.minChanges) << c.scale;
        EXPECT_LE(changes, c.maxChanges) << c.scale;
    }
}

class GlStereoTest : public GlTest {
  protected:
    void SetUp() override { Open(2 * kSize, kSize, true, 0.4f); }
};

TEST_F(GlStereoTest, EachEyeDrawsItsHalfFromItsOwnPlace) {
    AddCamera({0, 0, 0}, kBlack);
    AddQuad({0, 0, 2}, MakeMaterial("shaders/solid.shader.json", kRed), 0.25f);
    DrawFrame();
    auto redCentre = [&](int x0, int x1) {
        float sum = 0;
        int count = 0;
        for (int x = x0; x < x1; ++x)
            if (PixelAt(x, kSize / 2).r > 0.5f) sum += static_cast<float>(x), ++count;
        return count ? sum / static_cast<float>(count) + 0.5f : -1.0f;
    };
    // Half of 0.4 units at 32 pixels per unit: the quad stands 6.4 pixels inward of each eye's middle.
    EXPECT_NEAR(redCentre(0, kSize), kSize / 2.0f + 6.4f, 1);
    EXPECT_NEAR(redCentre(kSize, 2 * kSize), 1.5f * kSize - 6.4f, 1);
    EXPECT_EQ(Stats().drawCalls, 2);
}

}  // namespace
}  // namespace engine::testing
