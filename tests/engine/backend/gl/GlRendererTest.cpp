// Offscreen frames read back: layers, passes and blending, render textures, hooks, cameras and the frame.
#include <cmath>
#include <map>
#include <string>
#include <vector>

#include <glm/gtc/matrix_transform.hpp>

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

// A renderer told to draw only the first of its mesh's indices, from where each camera stands.
TEST_F(GlTest, ARendererDrawsAsManyOfItsFirstTrianglesAsItAsksForFromTheCamerasPlace) {
    AddCamera({0, 0, -1});
    Node& quad = AddQuad({0, 0, 2}, MakeMaterial("shaders/solid.shader.json", kRed));
    auto* renderer = quad.GetComponent<MeshRenderer>();
    std::vector<Vec3> asked;
    uint32_t limit = 0;
    renderer->drawnIndices = [&](const MeshRenderer& self, Vec3 eye) {
        EXPECT_EQ(&self, renderer);
        asked.push_back(eye);
        return limit;
    };
    const struct {
        uint32_t limit;
        int drawCalls, triangles;
    } cases[] = {{6, 1, 2}, {100, 1, 2}, {4, 1, 1}, {3, 1, 1}, {2, 0, 0}, {0, 0, 0}};
    for (const auto& c : cases) {
        SCOPED_TRACE("a limit of " + std::to_string(c.limit) + " indices");
        limit = c.limit;
        DrawFrame();
        EXPECT_EQ(Stats().drawCalls, c.drawCalls);
        EXPECT_EQ(Stats().triangles, c.triangles);
    }
    ASSERT_FALSE(asked.empty());
    EXPECT_EQ(asked.back(), Vec3(0, 0, -1));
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
    ball.GetComponent<MeshHolder>()->SetMesh(BuiltinMesh("Sphere"));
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

// A perspective view of 60 degrees, as the journey's cameras have.
Camera& Perspective(Camera& camera) {
    camera.orthographic = false;
    camera.fieldOfView = 60;
    return camera;
}

// The red run along a row of a frame read back: its first pixel and its length.
struct RedRun {
    int first = -1, length = 0;
};
RedRun RedRunAlong(const std::vector<uint8_t>& pixels, int frameWidth, int y, int x0, int x1) {
    RedRun run;
    for (int x = x0; x < x1; ++x)
        if (pixels[(static_cast<size_t>(y) * static_cast<size_t>(frameWidth) + static_cast<size_t>(x)) * 4] >
            128) {
            if (run.first < 0) run.first = x;
            ++run.length;
        }
    return run;
}

// Each case opens its own frame; the world stays.
class GlLensTest : public GlTest {
  protected:
    void SetUp() override {}
};

TEST_F(GlLensTest, AViewersLensesSetEachEyesFieldOfView) {
    // A quad one unit either side at two units: 0.5 in tangents, against the eye's edge at tan(fov / 2).
    const struct {
        const char* name;
        ViewerLens lens;
        float expectedWidth;
    } cases[] = {
        {"without lenses the camera's own 60 degrees", {}, kSize * 0.5f / std::tan(glm::radians(30.0f))},
        {"a lens of 90 degrees", {90, 0, 0}, kSize * 0.5f},
        {"a lens of 120 degrees", {120, 0, 0}, kSize * 0.5f / std::tan(glm::radians(60.0f))},
        // The quad's edge, seen at 0.5, lies where the lens shows 0.5, and the viewport's where it shows 1.
        {"a lens of 90 degrees that distorts",
         {90, 0.5f, 0},
         kSize * ViewerLens{90, 0.5f, 0}.ScreenRadius(0.5f) / ViewerLens{90, 0.5f, 0}.ScreenRadius(1)},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        Open(2 * kSize, kSize, true, 0.001f, c.lens);
        if (!platform) return;
        if (&c == &cases[0]) {
            Perspective(AddCamera({0, 0, 0}, kBlack));
            AddQuad({0, 0, 2}, MakeMaterial("shaders/solid.shader.json", kRed), 2);
        }
        DrawFrame();
        const std::vector<uint8_t>& pixels = platform->ReadFrame();
        EXPECT_NEAR(RedRunAlong(pixels, 2 * kSize, kSize / 2, 0, kSize).length, c.expectedWidth, 1.5f);
        EXPECT_NEAR(RedRunAlong(pixels, 2 * kSize, kSize / 2, kSize, 2 * kSize).length, c.expectedWidth,
                    1.5f);
    }
}

class GlLensDistortionTest : public GlTest {
  protected:
    void Draw(ViewerLens lens) {
        Open(2 * kSize, kSize, true, 0.064f, lens);
        if (!platform) return;
        // The whole picture is red: whatever of each eye's viewport stays black lies beyond its edges.
        if (!camera) camera = &Perspective(AddCamera({0, 0, 0}, kRed));
        DrawFrame();
    }
    void SetUp() override {}
    Camera* camera = nullptr;
};

TEST_F(GlLensDistortionTest, TheWarpLeavesEachEyesCornersDarkAndItsMiddleAsItWas) {
    // The page's viewers, and a strong lens of a plain 90 degrees.
    const struct {
        const char* name;
        ViewerLens lens;
    } viewers[] = {
        {"a cardboard-style viewer", {80, 0.34f, 0.55f}},
        {"a wide viewer", {95, 0.25f, 0.2f}},
        {"a narrow viewer", {70, 0.18f, 0.08f}},
        {"a strong lens", {90, 0.5f, 0}},
    };
    for (const auto& viewer : viewers) {
        SCOPED_TRACE(viewer.name);
        Draw(viewer.lens);
        if (!platform) GTEST_SKIP() << "no EGL device to render with";
        const int top = kSize - 1;
        for (int eye = 0; eye < 2; ++eye) {
            SCOPED_TRACE(eye == 0 ? "left eye" : "right eye");
            const int left = eye * kSize, right = left + kSize - 1, middle = left + kSize / 2;
            EXPECT_TRUE(Near(PixelAt(middle, kSize / 2), kRed));
            // The picture's top and bottom edges reach the viewport's; its corners bend out of view.
            EXPECT_TRUE(Near(PixelAt(middle, top), kRed));
            EXPECT_TRUE(Near(PixelAt(middle, 0), kRed));
            for (const auto& [x, y] :
                 {std::pair{left, 0}, std::pair{right, 0}, std::pair{left, top}, std::pair{right, top}})
                EXPECT_TRUE(Near(PixelAt(x, y), kBlack)) << x << ", " << y;
        }
        EXPECT_EQ(Stats().eyes, 2);
    }
}

TEST_F(GlLensDistortionTest, ALensThatDoesNotDistortLeavesThePictureWhole) {
    Draw({90, 0, 0});
    if (!platform) GTEST_SKIP() << "no EGL device to render with";
    EXPECT_TRUE(Near(PixelAt(0, 0), kRed));
    EXPECT_TRUE(Near(PixelAt(2 * kSize - 1, kSize - 1), kRed));
}

// A headset's eyes: each its own viewport, place and (here lopsided) projection.
TEST_F(GlTest, AHeadsetsEyesDrawIntoTheirViewportsThroughTheirOwnProjections) {
    Perspective(AddCamera({0, 0, 0}, kBlack));
    AddQuad({0, 0, 2}, MakeMaterial("shaders/solid.shader.json", kRed), 0.25f);
    GlRenderer renderer(world, GlslDialect::Glsl330);
    GlFrameBuffer frame(2 * kSize, kSize, 24);
    FrameSettings settings;
    settings.headsetEyeCount = 2;
    // The left eye stands 0.4 to the left with a square 90-degree view; the right eye stands on the
    // camera and sees from half a tangent left of its middle to one and a half right of it.
    settings.headsetEyes[0] = {{0, 0, kSize, kSize},
                               Eye::FromProjection(Eye::Offset(-0.4f).fromCamera,
                                                   glm::perspective(glm::radians(90.0f), 1.0f, 0.1f, 10.0f))};
    settings.headsetEyes[1] = {
        {kSize, 0, kSize, kSize},
        Eye::FromProjection(Mat4(1), glm::frustum(-0.05f, 0.15f, -0.1f, 0.1f, 0.1f, 10.0f))};
    renderer.RenderFrame(frame, settings);
    std::vector<uint8_t> pixels;
    frame.ReadPixels(pixels);
    auto centreOf = [&](int x0, int x1) {
        const RedRun run = RedRunAlong(pixels, 2 * kSize, kSize / 2, x0, x1);
        return static_cast<float>(run.first) + static_cast<float>(run.length) / 2;
    };
    // 0.4 to the left at two units is 0.2 in tangents: 6.4 pixels right of the middle at 32 per tangent.
    EXPECT_NEAR(centreOf(0, kSize), kSize / 2.0f + 6.4f, 1);
    // Straight ahead lies a quarter of the way across the lopsided view.
    EXPECT_NEAR(centreOf(kSize, 2 * kSize), kSize + kSize / 4.0f, 1);
    EXPECT_EQ(world.Get<RenderLists>().lastFrame.eyes, 2);
}

}  // namespace
}  // namespace engine::testing
