// The closing logo.
#include <gtest/gtest.h>

#include <cmath>

#include "AppTestWorld.h"
#include "app/flow/LogoAnimation.h"
#include "app/player/PlayerController.h"
#include "app/scale/ScaleDemoSetup.h"
#include "engine/core/Assets.h"
#include "engine/core/Node.h"
#include "engine/core/SceneManager.h"
#include "engine/render/Material.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/TextMesh.h"
#include "quantities/Culture.h"

namespace app {
namespace {

class LogoAnimationTest : public testing::AppTestWorld {
  protected:
    LogoAnimationTest() {
        universe = &world->CreateNode("Universe");
        engine::Node& root = world->CreateNode("Logo");
        sphere = &world->CreateNode("Sphere", &root);
        quad = &world->CreateNode("Quad", &root);
        sphere->SetLocalScale({2, 3, 4});
        sphere->SetActive(false);
        quad->SetActive(false);
        auto* sphereRenderer = sphere->AddComponent<engine::MeshRenderer>();
        auto* quadRenderer = quad->AddComponent<engine::MeshRenderer>();
        sphereRenderer->SetSharedMaterial(shared);
        quadRenderer->SetSharedMaterial(shared);
        logo = &Create<LogoAnimation>(root, [&](LogoAnimation& l) {
            l.LogoSphereRenderer = sphereRenderer;
            l.LogoGraphicRenderer = quadRenderer;
            l.LogoSphere = sphere;
            l.LogoQuad = quad;
            l.Universe = universe;
        });
        sphereMaterial = sphereRenderer->Material();
        quadMaterial = quadRenderer->Material();
    }

    float Alpha(const engine::Material& m) const { return m.GetFloat("_AlphaFade"); }

    std::shared_ptr<engine::Material> shared = std::make_shared<engine::Material>();
    std::shared_ptr<engine::Material> sphereMaterial, quadMaterial;
    engine::Node *universe = nullptr, *sphere = nullptr, *quad = nullptr;
    LogoAnimation* logo = nullptr;
};

TEST_F(LogoAnimationTest, PlaysThroughItsStatesAndFadesOutToExactlyZero) {
    struct State {
        bool sphere, quad, universe;
    };
    auto expect = [&](State s, const char* when) {
        EXPECT_EQ(sphere->ActiveSelf(), s.sphere) << when;
        EXPECT_EQ(quad->ActiveSelf(), s.quad) << when;
        EXPECT_EQ(universe->ActiveSelf(), s.universe) << when;
        EXPECT_TRUE(logo->IsAnimated()) << when;
    };

    logo->Animate();
    expect({true, false, true}, "sphere fading in");
    Frames(25);
    EXPECT_NEAR(Alpha(*sphereMaterial), 0.5f, 0.03f);
    Frames(30);
    expect({true, true, false}, "flattening");
    EXPECT_EQ(Alpha(*sphereMaterial), 1);
    Frames(110);
    expect({true, true, false}, "logo shown");
    EXPECT_EQ(sphere->LocalScale(), engine::Vec3(2, 0, 4));
    EXPECT_EQ(sphereMaterial->GetFloat("_FresnelFade"), 1);
    EXPECT_EQ(Alpha(*quadMaterial), 1);
    // Each renderer got its own copy; the shared asset is untouched.
    EXPECT_EQ(shared->Floats().size(), 0u);

    logo->FadeOut();
    expect({true, true, true}, "fading out");
    Frames(3, 0.3f);
    EXPECT_NEAR(Alpha(*quadMaterial), 0.1f, 1e-5f);
    Frames(1, 0.3f);
    expect({true, true, true}, "faded");
    EXPECT_EQ(Alpha(*sphereMaterial), 0);
    EXPECT_EQ(Alpha(*quadMaterial), 0);
    // Nothing of the faded logo is drawn.
    EXPECT_FALSE(logo->LogoSphereRenderer->IsActiveAndEnabled());
    EXPECT_FALSE(logo->LogoGraphicRenderer->IsActiveAndEnabled());
}

TEST_F(LogoAnimationTest, ALongFrameEndsTheFadeInAtItsNextStep) {
    logo->Animate();
    Frames(1, 1.5f);
    EXPECT_EQ(Alpha(*sphereMaterial), 1);
    EXPECT_FALSE(universe->ActiveSelf());
}

TEST_F(LogoAnimationTest, OnlyDisablingResetsTheLogo) {
    logo->Animate();
    Frames(200);
    logo->FadeOut();
    Frames(60);
    EXPECT_TRUE(logo->IsAnimated());

    logo->SetEnabled(false);
    EXPECT_FALSE(logo->IsAnimated());
    EXPECT_TRUE(universe->ActiveSelf());
    EXPECT_FALSE(sphere->ActiveSelf());
    EXPECT_FALSE(quad->ActiveSelf());
    EXPECT_EQ(sphere->LocalScale(), engine::Vec3(2, 3, 4));

    // The next run's logo is drawn again.
    logo->SetEnabled(true);
    logo->Animate();
    Frames(60);
    EXPECT_TRUE(logo->LogoSphereRenderer->IsActiveAndEnabled());
    EXPECT_TRUE(logo->LogoGraphicRenderer->IsActiveAndEnabled());
    EXPECT_TRUE(logo->Visible());
}

TEST_F(LogoAnimationTest, DisablingMidAnimationStopsIt) {
    logo->Animate();
    Frames(60);
    logo->GetNode().SetActive(false);
    logo->GetNode().SetActive(true);
    Frames(200);
    EXPECT_TRUE(universe->ActiveSelf());
    EXPECT_FALSE(quad->ActiveSelf());
    EXPECT_EQ(sphere->LocalScale(), engine::Vec3(2, 3, 4));
}

// The journey's own experience scene, started on its own, with every object of the catalog arranged.
class JourneyLogoTest : public testing::AppTestWorld {
  protected:
    JourneyLogoTest() {
        RegisterAppComponents();
        world->Get<engine::Assets>().SetRoots({TENFOLD_SOURCE_DIR "/content", TENFOLD_BINARY_DIR "/content"});
        world->Scenes().SetThreaded(false);
        Mensurae::Culture::SetCurrent("en-US");
    }
    ~JourneyLogoTest() override { Mensurae::Culture::SetCurrentFromEnvironment(); }
};

TEST_F(JourneyLogoTest, TheClosingLogoFillsMostOfTheViewAndNothingOfTheUniverseIsDrawnOverIt) {
    world->Scenes().LoadNow("Scale", engine::LoadMode::Single);
    FramesUntil([] { return ScaleDemoSetup::Current()->IsArranged(); });
    LogoAnimation* logo = world->FindFirst<LogoAnimation>();
    ASSERT_NE(logo, nullptr);
    logo->Animate();
    Frames(200);

    // Whatever still draws belongs to the logo or to the viewer's own rig (its fade overlay).
    const engine::Node& logoRoot = logo->GetNode();
    auto owned = [&](const engine::Node& node) {
        return &node == &logoRoot || node.IsChildOf(logoRoot) || node.Name() == "Fade Overlay";
    };
    for (engine::MeshRenderer* renderer : world->FindAll<engine::MeshRenderer>())
        EXPECT_TRUE(owned(renderer->GetNode())) << renderer->GetNode().Name() << " is drawn over the logo";
    for (engine::TextMesh* text : world->FindAll<engine::TextMesh>())
        EXPECT_TRUE(owned(text->GetNode())) << text->GetNode().Name() << " is drawn over the logo";

    // The graphic, square, spans most of the 70° of the view's height from the eye.
    const engine::Node& quad = *logo->LogoQuad;
    const float distance = glm::length(quad.Position() - PlayerController::LookSourceCenter());
    const float halfHeight = quad.LossyScale().y / 2;
    const float degrees = 2 * std::atan(halfHeight / distance) * 57.29578f;
    EXPECT_GT(degrees, 45) << "the logo spans " << degrees << " degrees";
}

}  // namespace
}  // namespace app
