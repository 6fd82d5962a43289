// Copies of one mesh whose materials differ only in per-instance values draw in one call, each copy in its
// own place and with its own per-instance values; materials that differ in anything else draw apart. Among
// transparent things, copies that do not ask for instancing join only where that keeps the picture. A stereo
// pair is culled once for both eyes, so what only one eye sees still shows in that eye.
#include "engine/backend/gl/GlProgram.h"
#include "tests/engine/backend/gl/gl_fixture.h"

namespace engine::testing {
namespace {

constexpr Color kRed{1, 0, 0, 1}, kGreen{0, 1, 0, 1}, kBlue{0, 0, 1, 1}, kBlack{0, 0, 0, 1};

// The colour per instance, scaled by a gain that all copies of a batch share.
std::shared_ptr<Shader> TintShader() {
    auto shader = std::make_shared<Shader>();
    shader->name = "tint";
    shader->vertexSource = "void main() { gl_Position = tf_MatrixMVP * vec4(a_Position, 1.0); }";
    shader->fragmentSource =
        "uniform vec4 _Color;\nuniform float _Gain;\nvoid main() { tf_FragColor = vec4(_Color.rgb * _Gain, "
        "1.0); }";
    ShaderProperty color{PropertyId("_Color"), PropertyType::Color};
    color.perInstance = true;
    ShaderProperty gain{PropertyId("_Gain"), PropertyType::Float};
    gain.defaultFloat = 1;
    shader->properties = {color, gain};
    return shader;
}

TEST_F(GlTest, CopiesOfOneMeshDrawInOneCallUnlessTheirMaterialsDifferBeyondThePerInstanceValues) {
    struct Case {
        const char* scene;
        bool instancing;
        float gains[3];
        int drawCalls;
    };
    const Case cases[] = {
        {"three copies alike but for their colour draw together", true, {1, 1, 1}, 1},
        {"a copy with another gain draws on its own", true, {1, 0.5f, 1}, 2},
        {"opaque copies draw together without asking: the opaque pass keeps no order", false, {1, 1, 1}, 1},
        {"opaque copies with another gain still draw apart", false, {1, 0.5f, 1}, 2},
    };
    const Color colors[] = {kRed, kGreen, kBlue};
    const auto shader = TintShader();
    AddCamera({0, 0, 0}, kBlack);
    std::vector<std::shared_ptr<Material>> materials;
    for (int i = 0; i < 3; ++i) {
        materials.push_back(std::make_shared<Material>(shader));
        materials.back()->SetColor("_Color", colors[i]);
        AddQuad({-0.6f + 0.6f * static_cast<float>(i), 0, 2}, materials.back(), 0.5f);
    }
    for (const Case& c : cases) {
        SCOPED_TRACE(c.scene);
        for (int i = 0; i < 3; ++i) {
            materials[static_cast<size_t>(i)]->instancing = c.instancing;
            materials[static_cast<size_t>(i)]->SetFloat("_Gain", c.gains[i]);
        }
        DrawFrame();
        EXPECT_EQ(Stats().drawCalls, c.drawCalls);
        EXPECT_EQ(Stats().triangles, 6);
        for (int i = 0; i < 3; ++i) {
            const Color expected{colors[i].r * c.gains[i], colors[i].g * c.gains[i], colors[i].b * c.gains[i],
                                 1};
            EXPECT_TRUE(Near(PixelAt(kSize / 2 + (i - 1) * kSize * 3 / 10, kSize / 2), expected))
                << "copy " << i;
        }
    }
}

// The lit shader's fade is a per-instance value: faded copies blend over the background each by its own.
TEST_F(GlTest, InstancedCopiesOfALitMaterialFadeEachByItsOwn) {
    AddCamera({0, 0, 0}, kBlack);
    const float fades[] = {1, 0.5f, 0};
    for (int i = 0; i < 3; ++i) {
        auto material = MakeMaterial("shaders/lit.shader.json", kRed, fades[i]);
        material->SetColor("_Emission", kRed);
        material->instancing = true;
        AddQuad({-0.6f + 0.6f * static_cast<float>(i), 0, 2}, material, 0.5f);
    }
    DrawFrame();
    EXPECT_EQ(Stats().drawCalls, 1);
    for (int i = 0; i < 3; ++i) {
        const Color pixel = PixelAt(kSize / 2 + (i - 1) * kSize * 3 / 10, kSize / 2);
        EXPECT_NEAR(pixel.r, fades[i], 0.02f) << "copy " << i;
    }
}

// A halo's strength and spread are per-instance values: a faint small red glow and a full wide green one
// draw in one call, each as bright and as wide as its own (the green one reaching where the red one ends).
TEST_F(GlTest, InstancedHalosEachGlowWithTheirOwnStrengthAndSpread) {
    struct Glow {
        float x;
        Color color;
        float boost, spread;
    };
    const Glow glows[] = {{-0.5f, kRed, 0.5f, 1}, {0.5f, kGreen, 1, 3}};
    AddCamera({0, 0, 0}, kBlack);
    for (const Glow& g : glows) {
        auto material = MakeMaterial("shaders/halo.shader.json", g.color);
        material->SetFloat("_GlowBoost", g.boost);
        material->SetFloat("_Spread", g.spread);
        material->instancing = true;
        AddQuad({g.x, 0, 2}, material, 0.2f);
    }
    DrawFrame();
    EXPECT_EQ(Stats().drawCalls, 1);
    constexpr int kBeyondSmall = 6;  // pixels from a centre: past a spread of 1, within a spread of 3
    for (const Glow& g : glows) {
        const int centre = static_cast<int>((g.x + 1) / 2 * kSize);
        const Color c = g.color;
        EXPECT_TRUE(Near(PixelAt(centre, kSize / 2), {c.r * g.boost, c.g * g.boost, c.b * g.boost, 1}))
            << "centre of the glow at x " << g.x;
        EXPECT_TRUE(Near(PixelAt(centre + kBeyondSmall, kSize / 2),
                         g.spread > 1 ? Color{c.r * g.boost, c.g * g.boost, c.b * g.boost, 1} : kBlack))
            << "beside the glow at x " << g.x;
    }
}

// The unlit and line shaders take colour and fade per instance: transparent copies in a row that differ
// only in them join without asking, one call per shader, and each shows its own colour at its own strength.
TEST_F(GlTest, CopiesOfUnlitAndLineMaterialsDifferingInColourAndFadeDrawInOneCallPerShader) {
    struct Copy {
        const char* shader;
        Color color;
        float fade;
    };
    const Copy copies[] = {{"shaders/unlit.shader.json", kRed, 1},
                           {"shaders/unlit.shader.json", kGreen, 0.5f},
                           {"shaders/line.shader.json", kBlue, 0.5f},
                           {"shaders/line.shader.json", kRed, 1}};
    AddCamera({0, 0, 0}, kBlack);
    for (int i = 0; i < 4; ++i) {
        const Copy& c = copies[i];
        AddQuad({-0.75f + 0.5f * static_cast<float>(i), 0, 2}, MakeMaterial(c.shader, c.color, c.fade), 0.4f);
    }
    DrawFrame();
    EXPECT_EQ(Stats().drawCalls, 2);
    for (int i = 0; i < 4; ++i) {
        const Copy& c = copies[i];
        SCOPED_TRACE(c.shader);
        const Color expected{c.color.r * c.fade, c.color.g * c.fade, c.color.b * c.fade, 1};
        EXPECT_TRUE(Near(PixelAt(kSize / 8 + i * kSize / 4, kSize / 2), expected)) << "copy " << i;
    }
}

// Two transparent lit copies, red, each with its own fade (a per-instance value), and maybe a green thing of
// the same shader and mesh between them in depth; none asks for instancing. The copies join where the nearer
// one, drawn earlier with the farther, passes nothing it overlaps on the view.
TEST_F(GlTest, TransparentCopiesJoinOnlyWhereDrawingTheNearerEarlierChangesNoPixel) {
    struct Quad {
        float x, z, fade;
    };
    struct Case {
        const char* scene;
        Quad far, near;
        bool between;
        Quad middle;
        int drawCalls;
    };
    constexpr float kLeft = -0.6f, kRight = 0.6f;
    const Case cases[] = {
        {"copies with nothing between draw together", {kLeft, 4, 1}, {kRight, 2, 0.5f}, false, {}, 1},
        {"copies over one another with nothing between draw together", {0, 4, 1}, {0, 2, 0.5f}, false, {}, 1},
        {"a thing between that covers neither copy lets them join",
         {kLeft, 4, 1},
         {kRight, 2, 0.5f},
         true,
         {0, 3, 0.5f},
         2},
        {"a thing between that covers only the farther copy lets them join",
         {kLeft, 4, 1},
         {kRight, 2, 0.5f},
         true,
         {kLeft, 3, 0.5f},
         2},
        {"a thing between that the nearer copy covers keeps them apart",
         {kLeft, 4, 1},
         {kRight, 2, 0.5f},
         true,
         {kRight, 3, 0.5f},
         3},
    };
    Camera& camera = AddCamera({0, 0, 0}, kBlack);
    auto lit = [&](Color color, float fade) {
        auto material = MakeMaterial("shaders/lit.shader.json", color, fade);
        material->SetColor("_Emission", color);
        return material;
    };
    // What a pixel shows: the quads there blended over black, back to front.
    auto expected = [](std::initializer_list<std::pair<Color, float>> layers) {
        Color c = kBlack;
        for (const auto& [color, fade] : layers)
            c = {color.r * fade + c.r * (1 - fade), color.g * fade + c.g * (1 - fade),
                 color.b * fade + c.b * (1 - fade), 1};
        return c;
    };
    auto pixelOver = [&](float x) { return PixelAt(kSize / 2 + static_cast<int>(x * kSize / 2), kSize / 2); };
    int layer = 1;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.scene);
        camera.cullingMask = 1u << layer;
        AddQuad({c.far.x, 0, c.far.z}, lit(kRed, c.far.fade), 0.5f, layer);
        AddQuad({c.near.x, 0, c.near.z}, lit(kRed, c.near.fade), 0.5f, layer);
        if (c.between) AddQuad({c.middle.x, 0, c.middle.z}, lit(kGreen, c.middle.fade), 0.5f, layer);
        ++layer;
        DrawFrame();
        EXPECT_EQ(Stats().drawCalls, c.drawCalls);
        const bool middleOverFar = c.between && c.middle.x == c.far.x;
        const bool middleUnderNear = c.between && c.middle.x == c.near.x;
        if (c.far.x != c.near.x) {
            EXPECT_TRUE(Near(pixelOver(c.far.x),
                             middleOverFar ? expected({{kRed, c.far.fade}, {kGreen, 0.5f}})
                                           : expected({{kRed, c.far.fade}}),
                             0.03f));
            EXPECT_TRUE(Near(pixelOver(c.near.x),
                             middleUnderNear ? expected({{kGreen, 0.5f}, {kRed, c.near.fade}})
                                             : expected({{kRed, c.near.fade}}),
                             0.03f));
        } else {
            EXPECT_TRUE(
                Near(pixelOver(c.near.x), expected({{kRed, c.far.fade}, {kRed, c.near.fade}}), 0.03f));
        }
    }
}

// Light added without writing depth sums the same in any order: two line copies, one over the other, join
// past a third line between them (kept apart by its width) but not past an alpha-blended quad there, which
// must cover the farther copy and lie under the nearer.
TEST_F(GlTest, CopiesThatAddLightJoinPastThingsBetweenThatAddLightToo) {
    struct Case {
        const char* scene;
        const char* middleShader;
        int drawCalls;
        Color pixel;
    };
    const Case cases[] = {
        {"a line between adds its light in any order", "shaders/line.shader.json", 2, {1, 0.5f, 0.5f, 1}},
        {"an alpha-blended quad between keeps the copies apart",
         "shaders/unlit.shader.json",
         3,
         {0.5f, 0.5f, 0.5f, 1}},
    };
    Camera& camera = AddCamera({0, 0, 0}, kBlack);
    int layer = 1;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.scene);
        camera.cullingMask = 1u << layer;
        AddQuad({0, 0, 4}, MakeMaterial("shaders/line.shader.json", kRed, 1), 0.5f, layer);
        auto middle = MakeMaterial(c.middleShader, kGreen, 0.5f);
        if (middle->HasProperty("_LineWidth")) middle->SetFloat("_LineWidth", 3);
        middle->SetQueue(3200);  // among the lines, in depth between them
        AddQuad({0, 0, 3}, middle, 0.5f, layer);
        AddQuad({0, 0, 2}, MakeMaterial("shaders/line.shader.json", kBlue, 0.5f), 0.5f, layer);
        ++layer;
        DrawFrame();
        EXPECT_EQ(Stats().drawCalls, c.drawCalls);
        EXPECT_TRUE(Near(Centre(), c.pixel, 0.03f));
    }
}

// A billboard's vertices leave its mesh's box, so its box tells nothing of where it draws: a copy does not
// pass one to join a farther copy, wherever its box lies.
TEST_F(GlTest, TransparentCopiesDoNotJoinPastAThingThatDrawsOutsideItsBox) {
    AddCamera({0, 0, 0}, kBlack);
    auto red = [&](float fade) {
        auto material = MakeMaterial("shaders/lit.shader.json", kRed, fade);
        material->SetColor("_Emission", kRed);
        return material;
    };
    AddQuad({-0.6f, 0, 4}, red(1), 0.5f);
    AddQuad({0.6f, 0, 2}, red(0.5f), 0.5f);
    auto halo = MakeMaterial("shaders/halo.shader.json", kGreen);
    ASSERT_TRUE(halo->GetShader()->outsideMeshBounds);
    halo->SetQueue(3000);  // among the copies, in depth between them
    AddQuad({0, 0, 3}, halo, 0.01f);
    DrawFrame();
    EXPECT_EQ(Stats().drawCalls, 3);
}

TEST_F(GlTest, EveryContentShaderWithPerInstanceValuesBuildsInstanced) {
    const std::filesystem::path folder = std::filesystem::path(TENFOLD_SOURCE_DIR) / "content/shaders";
    for (const auto& entry : std::filesystem::directory_iterator(folder)) {
        const std::string name = entry.path().filename().string();
        if (!name.ends_with(".shader.json")) continue;
        const auto shader = world.Get<Assets>().Load<Shader>("shaders/" + name);
        if (!shader->SupportsInstancing()) continue;
        for (GlslDialect dialect : {GlslDialect::Glsl330, GlslDialect::Essl300})
            EXPECT_NO_THROW(GlProgram(*shader, dialect, true))
                << name << " dialect " << static_cast<int>(dialect);
    }
}

class GlStereoCullingTest : public GlTest {
  protected:
    void SetUp() override { Open(2 * kSize, kSize, true, 0.4f); }
};

// Each eye sees 1 unit either side of its own middle; the eyes stand 0.2 units left and right of the
// camera. A quad at x = ±1.1 is in one eye's view only.
TEST_F(GlStereoCullingTest, WhatOnlyOneEyeSeesStillShowsInThatEye) {
    AddCamera({0, 0, 0}, kBlack);
    AddQuad({-1.1f, 0, 2}, MakeMaterial("shaders/solid.shader.json", kRed), 0.2f);
    AddQuad({1.1f, 0, 2}, MakeMaterial("shaders/solid.shader.json", kGreen), 0.2f);
    DrawFrame();
    // At 32 pixels a unit: 0.9 units left of the left eye's middle, 0.9 right of the right eye's.
    EXPECT_TRUE(Near(PixelAt(kSize / 2 - 29, kSize / 2), kRed));
    EXPECT_TRUE(Near(PixelAt(kSize + kSize / 2 + 29, kSize / 2), kGreen));
}

}  // namespace
}  // namespace engine::testing
