// Renderers and labels that sit hidden for a while (on a layer no camera shows, faded out) have their GPU
// copies and layouts made while they wait, and the first scene's are made before its first frame, so the
// frame that first shows them makes no buffer, texture or program of its own.
#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "engine/backend/gl/GlApi.h"
#include "engine/render/Mesh.h"
#include "engine/render/TextMesh.h"
#include "engine/render/Texture2D.h"
#include "tests/engine/backend/gl/gl_fixture.h"

namespace engine::testing {
namespace {

constexpr int kHiddenLayer = 5;
constexpr Color kBlue{0, 0, 1, 1};

// The GL objects alive now, found by asking about every name GL may have handed out so far.
struct GpuObjects {
    int buffers = 0, vertexArrays = 0, textures = 0, programs = 0;

    static GpuObjects Alive() {
        GpuObjects alive;
        for (GLuint name = 1; name < 4096; ++name) {
            alive.buffers += glIsBuffer(name) == GL_TRUE;
            alive.vertexArrays += glIsVertexArray(name) == GL_TRUE;
            alive.textures += glIsTexture(name) == GL_TRUE;
            alive.programs += glIsProgram(name) == GL_TRUE;
        }
        return alive;
    }
    bool operator==(const GpuObjects&) const = default;
};

std::ostream& operator<<(std::ostream& out, const GpuObjects& o) {
    return out << o.buffers << " buffers, " << o.vertexArrays << " vertex arrays, " << o.textures
               << " textures, " << o.programs << " programs";
}

class GlResourcePreparerTest : public GlTest {
  protected:
    // A quad of its own mesh, which gives up its CPU arrays once uploaded, with a textured material.
    Node& AddHiddenQuad(Vec3 position, Color tint, bool instancing, const char* shader) {
        auto material = MakeMaterial(shader, tint);
        material->SetTexture("_MainTex", white);
        material->instancing = instancing;
        Node& quad = AddQuad(position, material, 1, kHiddenLayer);
        auto mesh = std::make_shared<Mesh>(*BuiltinMesh("Quad"));
        mesh->ReleaseAfterUpload();
        quad.GetComponent<MeshHolder>()->SetMesh(mesh);
        return quad;
    }

    TextMesh& AddLabel(const char* text, int layer) {
        Node& n = world.CreateNode("label");
        n.SetPosition({0, 0, 2});
        n.SetLayer(layer);
        auto* label = n.AddComponent<TextMesh>();
        label->SetText(text);
        label->fontSize = 0.5f;
        return *label;
    }

    // Pixels the white letters cover over the blue background.
    int Ink() {
        int count = 0;
        for (int y = 0; y < kSize; ++y)
            for (int x = 0; x < kSize; ++x)
                count += PixelAt(x, y).r > 0.5f;
        return count;
    }

    std::shared_ptr<Texture2D> white = Texture2D::FromPixels(1, 1, std::vector<Color>{Color::White()});
};

TEST_F(GlResourcePreparerTest, TheFirstDrawOfRenderersPreparedWhileHiddenMakesNothingOnTheGpu) {
    Camera& camera = AddCamera({0, 0, 0}, kBlue);
    camera.cullingMask = ~(1u << kHiddenLayer);
    AddHiddenQuad({-0.5f, 0, 2}, Color(1, 0, 0, 1), false, "shaders/solid.shader.json");
    // Two copies of one instanced mesh draw as one instanced batch.
    Node& copy = AddHiddenQuad({0.5f, 0.5f, 2}, Color(0, 1, 0, 1), true, "shaders/lit.shader.json");
    AddHiddenQuad({0.5f, -0.5f, 2}, Color(0, 1, 0, 1), true, "shaders/lit.shader.json")
        .GetComponent<MeshHolder>()
        ->SetMesh(copy.GetComponent<MeshHolder>()->GetMesh());
    DrawFrame();
    DrawFrame();
    EXPECT_TRUE(Near(PixelAt(kSize / 4, kSize / 2), kBlue)) << "the hidden layer stays hidden";

    camera.cullingMask = ~0u;
    const GpuObjects before = GpuObjects::Alive();
    DrawFrame();
    EXPECT_EQ(GpuObjects::Alive(), before);
    EXPECT_TRUE(Near(PixelAt(kSize / 4, kSize / 2), Color(1, 0, 0, 1))) << "drawn from the prepared copy";
    EXPECT_EQ(Stats().drawCalls, 2);
}

// A renderer made ready once is passed over when the list is walked again, but not once it holds another
// mesh: that one is made too before it shows.
TEST_F(GlResourcePreparerTest, ARendererGivenAnotherMeshWhileHiddenHasThatOnePreparedToo) {
    Camera& camera = AddCamera({0, 0, 0}, kBlue);
    camera.cullingMask = ~(1u << kHiddenLayer);
    Node& quad = AddHiddenQuad({0, 0, 2}, Color(1, 0, 0, 1), false, "shaders/solid.shader.json");
    DrawFrame();
    DrawFrame();
    auto other = std::make_shared<Mesh>(*BuiltinMesh("Quad"));
    other->ReleaseAfterUpload();
    quad.GetComponent<MeshHolder>()->SetMesh(other);
    // Another renderer joins the list, so that it is walked again.
    AddHiddenQuad({0.8f, 0.8f, 2}, Color(0, 1, 0, 1), false, "shaders/solid.shader.json");
    DrawFrame();
    DrawFrame();

    camera.cullingMask = ~0u;
    const GpuObjects before = GpuObjects::Alive();
    DrawFrame();
    EXPECT_EQ(GpuObjects::Alive(), before);
    EXPECT_TRUE(Near(Centre(), Color(1, 0, 0, 1))) << "drawn from the prepared copy of the new mesh";
}

// Objects switched off as soon as they are made are never listed for drawing until they show; their GPU
// copies are made while they wait all the same, a mesh given to one while it is off too.
TEST_F(GlResourcePreparerTest, TheFirstDrawOfRenderersSwitchedOffFromTheStartMakesNothingOnTheGpu) {
    struct Case {
        const char* name;
        bool byNode;
        bool newMeshWhileOff;
    };
    const Case cases[] = {
        {"a renderer switched off by itself", false, false},
        {"a renderer whose node is switched off", true, false},
        {"a renderer given another mesh a while after it was switched off", true, true},
    };
    AddCamera({0, 0, 0}, kBlue);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Node& quad = AddHiddenQuad({0, 0, 2}, Color(1, 0, 0, 1), true, "shaders/lit.shader.json");
        quad.SetLayer(0);
        auto* renderer = quad.GetComponent<MeshRenderer>();
        if (c.byNode)
            quad.SetActive(false);
        else
            renderer->SetEnabled(false);
        DrawFrame();
        DrawFrame();
        if (c.newMeshWhileOff) {
            auto other = std::make_shared<Mesh>(*BuiltinMesh("Quad"));
            other->ReleaseAfterUpload();
            quad.GetComponent<MeshHolder>()->SetMesh(other);
            DrawFrame();
            DrawFrame();
        }
        EXPECT_TRUE(Near(Centre(), kBlue)) << "switched off while it waits";

        quad.SetActive(true);
        renderer->SetEnabled(true);
        const GpuObjects before = GpuObjects::Alive();
        DrawFrame();
        EXPECT_EQ(GpuObjects::Alive(), before);
        EXPECT_FALSE(Near(Centre(), kBlue)) << "drawn from the prepared copy";
        world.DestroyNow(quad);
    }
}

enum class Hidden { ByLayer, ByFade, ByItsNodeFromTheStart, NotAtAllButPreparedBeforeTheFirstFrame };

struct LabelCase {
    const char* name;
    const char* testName;
    Hidden hidden;
};

std::ostream& operator<<(std::ostream& out, const LabelCase& c) {
    return out << c.name;
}

class GlLabelPreparationTest : public GlResourcePreparerTest,
                               public ::testing::WithParamInterface<LabelCase> {};

// The label is the only one, so the atlas page it needs is a texture no earlier draw made.
TEST_P(GlLabelPreparationTest, TheFirstDrawOfALabelPreparedAheadMakesNothingOnTheGpu) {
    const Hidden hidden = GetParam().hidden;
    Camera& camera = AddCamera({0, 0, 0}, kBlue);
    TextMesh& label = AddLabel("Ok", hidden == Hidden::ByLayer ? kHiddenLayer : 0);
    if (hidden == Hidden::ByLayer) camera.cullingMask = ~(1u << kHiddenLayer);
    if (hidden == Hidden::ByFade) label.SetColor(Color(1, 1, 1, 0));
    // Switched off as soon as it is made, before any frame: never listed for drawing until it shows.
    if (hidden == Hidden::ByItsNodeFromTheStart) label.GetNode().SetActive(false);
    if (hidden == Hidden::NotAtAllButPreparedBeforeTheFirstFrame) {
        platform->PrepareFirstFrame(world);
    } else {
        // Glyphs are rasterised a few per frame, within the frame's budget of time.
        for (int i = 0; i < 30; ++i)
            DrawFrame();
        EXPECT_EQ(Ink(), 0) << "hidden while it waits";
        camera.cullingMask = ~0u;
        label.SetColor(Color::White());
        label.GetNode().SetActive(true);
    }
    const GpuObjects before = GpuObjects::Alive();
    DrawFrame();
    EXPECT_EQ(GpuObjects::Alive(), before);
    EXPECT_GT(Ink(), 20) << "drawn from the prepared layout and atlas";
}

std::string TestNameOf(const ::testing::TestParamInfo<LabelCase>& info) {
    return info.param.testName;
}

INSTANTIATE_TEST_SUITE_P(
    HiddenOrFirst, GlLabelPreparationTest,
    ::testing::Values(LabelCase{"a label on a layer no camera shows", "OnAHiddenLayer", Hidden::ByLayer},
                      LabelCase{"a label faded out", "FadedOut", Hidden::ByFade},
                      LabelCase{"a label switched off as soon as it was made", "SwitchedOffFromTheStart",
                                Hidden::ByItsNodeFromTheStart},
                      LabelCase{"a label of the first scene, shown from its first frame", "OfTheFirstScene",
                                Hidden::NotAtAllButPreparedBeforeTheFirstFrame}),
    TestNameOf);

}  // namespace
}  // namespace engine::testing
