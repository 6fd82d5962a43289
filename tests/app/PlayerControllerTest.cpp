// Gaze, camera layers, the black fade and the white flash of the viewer's rig.
#include "app/player/PlayerController.h"

#include <gtest/gtest.h>

#include "AppTestWorld.h"
#include "engine/core/Node.h"
#include "engine/input/Input.h"
#include "engine/render/Camera.h"
#include "engine/render/Material.h"

namespace app {
namespace {

constexpr uint32_t kMenuLayers = 0x1;
constexpr uint32_t kScaleLayers = 0x6;

class PlayerControllerTest : public testing::AppTestWorld {
  protected:
    PlayerControllerTest() {
        rig = &world->CreateNode("Rig");
        head = &world->CreateNode("Head", rig);
        overlay = &world->CreateNode("Overlay", head);
        head->SetLocalPosition({0, 1.7f, 0});
    }

    PlayerController& MakePlayer() {
        return Create<PlayerController>(*rig, [&](PlayerController& p) {
            p.LookdirectionSource = head;
            p.LookcenterSource = head;
            p.OnSeeMenu = kMenuLayers;
            p.OnSeeScale = kScaleLayers;
            p.BlackFadeObject = overlay;
            p.BlackFadeMaterial = material;
        });
    }

    engine::Camera& AddCamera(engine::Node& parent, const char* tag) {
        engine::Node& n = world->CreateNode(tag, &parent);
        n.SetTag(tag);
        return *n.AddComponent<engine::Camera>();
    }

    float Fade() const { return material->GetFloat("_Fade"); }
    float White() const { return material->GetFloat("_White"); }

    engine::Node* rig = nullptr;
    engine::Node* head = nullptr;
    engine::Node* overlay = nullptr;
    std::shared_ptr<engine::Material> material = std::make_shared<engine::Material>();
};

TEST_F(PlayerControllerTest, StartsBlackAndClearsWithinASecond) {
    MakePlayer();
    EXPECT_TRUE(PlayerController::ViewFaded());
    EXPECT_EQ(Fade(), 1);
    EXPECT_TRUE(overlay->ActiveSelf());

    Frames(49);
    EXPECT_FALSE(PlayerController::ViewFaded());
    EXPECT_GT(Fade(), 0);
    EXPECT_TRUE(overlay->ActiveSelf());
    Frames(2);
    EXPECT_EQ(Fade(), 0);
    EXPECT_FALSE(overlay->ActiveSelf());
}

TEST_F(PlayerControllerTest, LongFramesKeepTheLevelInRangeAndReachBlackExactly) {
    MakePlayer();
    Frames(1, 5.0f);
    EXPECT_EQ(Fade(), 0);
    EXPECT_FALSE(overlay->ActiveSelf());

    PlayerController::FadeView = true;
    Frames(30);
    EXPECT_FALSE(PlayerController::ViewFaded());
    Frames(1, 3.0f);
    EXPECT_TRUE(PlayerController::ViewFaded());
    EXPECT_EQ(Fade(), 1);
    EXPECT_TRUE(overlay->ActiveSelf());

    // Turning back half way reverses from where the level stands.
    PlayerController::FadeView = false;
    Frames(10);
    PlayerController::FadeView = true;
    Frames(5);
    EXPECT_NEAR(Fade(), 0.9f, 1e-4f);
}

TEST_F(PlayerControllerTest, AWhiteBurstOnAClearViewOnlyChangesTheMaterial) {
    MakePlayer();
    Frames(60);
    ASSERT_FALSE(overlay->ActiveSelf());
    PlayerController::WhiteBurst();
    EXPECT_EQ(White(), 1);
    Frames(25);
    EXPECT_NEAR(White(), 0.5f, 1e-4f);
    EXPECT_FALSE(overlay->ActiveSelf());
    Frames(30);
    EXPECT_EQ(White(), 0);
}

TEST_F(PlayerControllerTest, SeeScaleSwitchesOnlyTheMainCamerasFoundAtCreation) {
    engine::Camera& main = AddCamera(*head, "MainCamera");
    engine::Camera& other = AddCamera(*head, "Untagged");
    engine::Node& hidden = world->CreateNode("Hidden", head);
    hidden.SetActive(false);
    engine::Camera& inactive = AddCamera(hidden, "MainCamera");
    MakePlayer();
    engine::Camera& late = AddCamera(*head, "MainCamera");

    PlayerController::SeeScale(true);
    EXPECT_EQ(main.cullingMask, kScaleLayers);
    PlayerController::SeeScale(false);
    EXPECT_EQ(main.cullingMask, kMenuLayers);
    for (const engine::Camera* untouched : {&other, &inactive, &late})
        EXPECT_EQ(untouched->cullingMask, 0xFFFFFFFFu) << untouched->GetNode().Name();
}

TEST_F(PlayerControllerTest, GazeFollowsTheHeadAndFallsBackWithoutAPlayerView) {
    PlayerController& player = MakePlayer();
    head->SetLocalEulerAngles({0, 90, 0});
    EXPECT_NEAR(PlayerController::LookDirection().x, 1, 1e-5f);
    EXPECT_NEAR(PlayerController::LookSourceCenter().y, 1.7f, 1e-5f);

    world->DestroyNow(player);
    EXPECT_EQ(PlayerController::LookDirection(), engine::Vec3(0, 0, 1));
    EXPECT_EQ(PlayerController::LookSourceCenter(), engine::Vec3(0, 0, 0));
    // Nothing to switch, flash or wait for.
    PlayerController::SeeScale(true);
    PlayerController::WhiteBurst();
    EXPECT_TRUE(PlayerController::ViewFaded());
}

TEST_F(PlayerControllerTest, WhereThePointerAimsTheGazeIsTheRayThroughItOnceItMovesAndTurnsWithTheHead) {
    engine::Camera& camera = AddCamera(*head, "MainCamera");
    camera.fieldOfView = 90;
    MakePlayer();
    engine::Input& input = world->Get<engine::Input>();
    input.SetScreenSize({200, 100});
    auto near = [](engine::Vec3 a, engine::Vec3 b) { return glm::length(a - b) < 1e-4f; };

    // A headset's two eyes or a phone: the pointer does not aim.
    input.SetPointerAims(false);
    input.SetPointer({150, 80});
    Frames(1);
    EXPECT_TRUE(near(PlayerController::LookDirection(), {0, 0, 1}));

    // One view on a screen with a mouse: the ray through the top right corner of a 90° view, twice as wide
    // as high, runs two units right and one up for every unit ahead.
    input.SetPointerAims(true);
    input.SetPointer({200, 100});
    Frames(1);
    EXPECT_TRUE(near(PlayerController::LookDirection(), glm::normalize(engine::Vec3(2, 1, 1))));
    // A right-button drag turns the head, and the ray through the resting pointer turns with it.
    input.SetPointer({100, 50});
    Frames(1);
    head->SetLocalEulerAngles({0, 90, 0});
    Frames(1);
    EXPECT_TRUE(near(PlayerController::LookDirection(), {1, 0, 0}));
}

}  // namespace
}  // namespace app
