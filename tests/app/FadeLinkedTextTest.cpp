// A label that takes its alpha from a float parameter of another renderer's material, as the closing logo's
// words follow the logo graphic.
#include <gtest/gtest.h>

#include <memory>
#include <stdexcept>
#include <string>

#include "AppTestWorld.h"
#include "app/flow/FadeLinkedText.h"
#include "engine/core/Node.h"
#include "engine/render/Material.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/TextMesh.h"

namespace app {
namespace {

class FadeLinkedTextTest : public testing::AppTestWorld {
  protected:
    FadeLinkedTextTest() {
        graphic = world->CreateNode("Logo graphic").AddComponent<engine::MeshRenderer>();
        graphic->SetSharedMaterial(shared);
        words = &world->CreateNode("Logo words");
        text = words->AddComponent<engine::TextMesh>();
        text->SetColor({0.2f, 0.4f, 0.6f, 1});
    }

    FadeLinkedText& Link(const std::string& parameter = "_AlphaFade") {
        return Create<FadeLinkedText>(*words, [&](FadeLinkedText& f) {
            f.Renderer = graphic;
            f.Parameter = parameter;
        });
    }

    std::shared_ptr<engine::Material> shared = std::make_shared<engine::Material>();
    engine::MeshRenderer* graphic = nullptr;
    engine::Node* words = nullptr;
    engine::TextMesh* text = nullptr;
};

TEST_F(FadeLinkedTextTest, EachFrameTheLabelsAlphaIsTheParameterClampedToTheUnitRangeAndItsHueStays) {
    Link();
    const struct {
        const char* name;
        float parameter;
        float alpha;
    } cases[] = {
        {"a value inside the range is taken as it is", 0.25f, 0.25f},
        {"zero hides the label", 0, 0},
        {"a negative value reads as zero", -0.5f, 0},
        {"a value above one reads as one", 3, 1},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        graphic->Material()->SetFloat("_AlphaFade", c.parameter);
        Frames(1);
        const engine::Color colour = text->GetColor();
        EXPECT_EQ(colour.a, c.alpha);
        EXPECT_EQ(engine::Color(colour.r, colour.g, colour.b, 1), engine::Color(0.2f, 0.4f, 0.6f, 1));
    }
}

TEST_F(FadeLinkedTextTest, FollowsTheRenderersOwnCopyOfTheMaterialAndTheParameterItNames) {
    shared->SetFloat("_Glow", 0.4f);
    Link("_Glow");
    Frames(1);
    EXPECT_FLOAT_EQ(text->GetColor().a, 0.4f);  // the renderer's copy starts from the asset

    graphic->Material()->SetFloat("_AlphaFade", 0.9f);
    graphic->Material()->SetFloat("_Glow", 0.7f);
    shared->SetFloat("_Glow", 0.1f);
    Frames(1);
    EXPECT_FLOAT_EQ(text->GetColor().a, 0.7f);
}

TEST_F(FadeLinkedTextTest, ASteadyParameterLeavesTheLabelUntouchedSoItIsNotRebuilt) {
    Link();
    graphic->Material()->SetFloat("_AlphaFade", 0.5f);
    Frames(1);
    const uint64_t version = text->ColorVersion();
    Frames(10);
    EXPECT_EQ(text->ColorVersion(), version);
    graphic->Material()->SetFloat("_AlphaFade", 0.6f);
    Frames(1);
    EXPECT_NE(text->ColorVersion(), version);
}

TEST_F(FadeLinkedTextTest, WithoutALabelBesideItOrARendererToFollowItRefusesToStartNamingItsNode) {
    engine::Node& bare = world->CreateNode("Bare words");
    const struct {
        const char* name;
        engine::Node* node;
        engine::MeshRenderer* renderer;
    } cases[] = {
        {"no label on the node", &bare, graphic},
        {"no renderer to follow", words, nullptr},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        try {
            Create<FadeLinkedText>(*c.node, [&](FadeLinkedText& f) { f.Renderer = c.renderer; });
            ADD_FAILURE() << "creation succeeded";
        } catch (const std::runtime_error& e) {
            EXPECT_NE(std::string(e.what()).find("\"" + c.node->Name() + "\""), std::string::npos)
                << e.what();
        }
    }
}

}  // namespace
}  // namespace app
