// Offscreen frames read back: layers, passes and blending, render textures, hooks, cameras and the frame.
#include <map>

#include "engine/render/RenderTexture.h"
#include "tests/engine/gl_fixture.h"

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
    auto sky = std::make_shared<Material>(world.Service().assets.Load<Shader>("shaders/skybox.shader.json"));
    sky->SetColor("_SkyColor", kBlue);
    sky->SetColor("_GroundColor", kGreen);
    world.Service().render.settings.skybox = sky;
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
    world.Service().render.invertCulling = true;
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
    world.Service().render.invertCulling = true;
    DrawFrame();
    EXPECT_TRUE(Near(PixelAt(kSize / 4, kSize / 2), kRed));
    EXPECT_TRUE(Near(PixelAt(3 * kSize / 4, kSize / 2), kBlue));
}

}  // namespace
}  // namespace engine::testing
