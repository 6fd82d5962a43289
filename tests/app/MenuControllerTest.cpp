// The gaze menu: what the gaze picks, what a tap does, the back button, the loading bar, the cursor and
// the checkboxes.
#include "app/player/MenuController.h"

#include <gtest/gtest.h>

#include "MenuScene.h"
#include "app/player/SettingsManager.h"
#include "engine/headset/Headset.h"

namespace app {
namespace {

class MenuControllerTest : public testing::MenuScene {
  protected:
    void Open(bool withFlow = false) {
        BuildMenuScene({{2, 0, 0, 0}}, withFlow);
        LookAway();
        Frames(2);
    }

    // The fixture and the menu each hold the clips; any further holder is a voice playing it.
    long Highlights() const { return VoicesOn(highlightSound, 2); }
    long Presses() const { return VoicesOn(pressSound, 2); }
    engine::Headset& Headset() { return world->Get<engine::Headset>(); }
    float Glow(const char* item) const {
        return world->FindNode(item)->GetComponent<engine::MeshRenderer>()->SharedMaterial()->GetFloat(
            "_GlowBoost");
    }
};

TEST_F(MenuControllerTest, TheFirstFrameOnAnItemSoundsTheHighlightAndIgnoresATapInThatFrame) {
    Open();
    LookAt("FreeformOnEnd");
    Keys().SetMouseButton(0, true);
    Frames(1);
    EXPECT_EQ(Highlights(), 1);
    EXPECT_EQ(Presses(), 0);
    EXPECT_TRUE(SettingsManager::AutoSwitchToFreeform());

    Keys().SetMouseButton(0, false);
    Frames(1);
    Keys().SetKey(engine::Key::Space, true);  // Space taps as well
    Frames(1);
    EXPECT_EQ(Presses(), 1);
    EXPECT_FALSE(SettingsManager::AutoSwitchToFreeform());
    EXPECT_EQ(Highlights(), 1);
}

TEST_F(MenuControllerTest, OnlyEmptySpaceBetweenTwoLooksAtAnItemSoundsItsHighlightAgain) {
    Open();
    LookAt("Metric");
    Frames(2);
    LookAt("Plain");  // a collider that is no menu item
    Frames(2);
    LookAt("Metric");
    Frames(2);
    EXPECT_EQ(Highlights(), 1);
    LookAway();
    Frames(2);
    LookAt("Metric");
    Frames(2);
    EXPECT_EQ(Highlights(), 2);
    LookAt("Imperial");
    Frames(1);
    EXPECT_EQ(Highlights(), 3);
}

TEST_F(MenuControllerTest, SettingItemsSetOrToggleTheirSetting) {
    Open();
    SettingsManager::ActiveUnitSystem(UnitSystem::Imperial);
    Choose("Metric");
    Choose("Metric");
    EXPECT_EQ(SettingsManager::ActiveUnitSystem(), UnitSystem::Metric);
    Choose("Imperial");
    EXPECT_EQ(SettingsManager::ActiveUnitSystem(), UnitSystem::Imperial);
    Choose("FreeformOnEnd");
    EXPECT_FALSE(SettingsManager::AutoSwitchToFreeform());
    Choose("FreeformOnEnd");
    EXPECT_TRUE(SettingsManager::AutoSwitchToFreeform());
    Choose("MusicOnly");
    EXPECT_TRUE(SettingsManager::MusicOnly());
    EXPECT_EQ(Presses(), 6);
}

TEST_F(MenuControllerTest, ALabelStillSoundsAndFlashesWhenTappedButDoesNothingElse) {
    Open();
    LookAt("Label");
    Frames(2);
    Keys().SetJoystickButton(0, true);  // the gamepad's button taps too
    Frames(1);
    Frames(1);
    EXPECT_EQ(Presses(), 1);
    EXPECT_NEAR(Glow("Label"), 2, 1e-5f) << "four times its resting glow";
    EXPECT_TRUE(MenuController::MenuActive());
    EXPECT_TRUE(SettingsManager::AutoSwitchToFreeform());
    EXPECT_FALSE(SettingsManager::MusicOnly());
    EXPECT_EQ(SettingsManager::ActiveUnitSystem(), UnitSystem::Metric);
    Frames(50);
    EXPECT_NEAR(Glow("Label"), 0.5f, 1e-3f) << "the flash dies back to the resting glow";
}

TEST_F(MenuControllerTest, AfterAStartItemTheMenuTakesNoMoreTapsAndFadesToTheLoadingVisuals) {
    Open(true);
    Frames(60);
    Choose("Freeform");
    ASSERT_FALSE(MenuController::MenuActive());
    Choose("MusicOnly");
    EXPECT_FALSE(SettingsManager::MusicOnly());
    EXPECT_EQ(Presses(), 1);

    Frames(50);
    EXPECT_EQ(skyboxMaterial->GetFloat("_Fade"), 0);
    EXPECT_EQ(fogMaterial->GetFloat("_Fade"), 0);
    EXPECT_NEAR(Glow("Freeform"), 0, 1e-3f) << "item glows die away once the menu is left";
    Frames(60);
    // The loading glow pulses between 0.8 and 1.2 times twice the loading fade.
    EXPECT_GE(loadingMaterial->GetFloat("_GlowBoost"), 1.6f);
    EXPECT_LE(loadingMaterial->GetFloat("_GlowBoost"), 2.4f);
    EXPECT_EQ(cubesMaterial->GetFloat("_Fade"), 0);
}

TEST_F(MenuControllerTest, HoldingTheBackButtonFillsTheRingThenAsksForTheGlobalMenuOnce) {
    Open();
    Keys().SetKey(engine::Key::Escape, true);
    Frames(19);
    EXPECT_NEAR(ringMaterial->GetFloat("_CircleLerp"), 19 * testing::kFrame / 0.75f, 1e-4f);
    EXPECT_FLOAT_EQ(MenuController::BackDownTime, 19 * testing::kFrame / 0.75f);
    EXPECT_EQ(Headset().GlobalMenuRequests(), 0);
    Frames(19);
    EXPECT_EQ(Headset().GlobalMenuRequests(), 1);
    EXPECT_EQ(MenuController::BackDownTime, -1);
    EXPECT_EQ(ringMaterial->GetFloat("_CircleLerp"), 0);
    Frames(100);
    EXPECT_EQ(Headset().GlobalMenuRequests(), 1);
    EXPECT_EQ(MenuController::BackDownTime, -1);
    EXPECT_EQ(Headset().QuitConfirmationRequests(), 0);

    Keys().SetKey(engine::Key::Escape, false);
    Frames(1);
    Keys().SetKey(engine::Key::Escape, true);
    Frames(1);
    EXPECT_GT(MenuController::BackDownTime, 0) << "a new press starts the timer again";
}

TEST_F(MenuControllerTest, ReleasingTheBackButtonInTheMenuAsksForTheQuitConfirmation) {
    Open(true);
    PressBack(3);
    EXPECT_EQ(Headset().QuitConfirmationRequests(), 1);
    EXPECT_EQ(MenuController::BackDownTime, 0);

    // In the experience the release belongs to the scale controller.
    Choose("Freeform");
    PressBack(3);
    EXPECT_EQ(Headset().QuitConfirmationRequests(), 1);
}

TEST_F(MenuControllerTest, TheLoadingBarGrowsFromItsLeftEnd) {
    Open();
    struct Case {
        float progress, scaleX, x;
    };
    // The full bar is 2 wide around x = 0, so its left end stays at -1.
    for (const Case c :
         {Case{0.5f, 1, -0.5f}, Case{1.5f, 2, 0}, Case{-0.5f, 0, -1}, Case{0.25f, 0.5f, -0.75f}}) {
        MenuController::LoadingProgress = c.progress;
        Frames(1);
        EXPECT_NEAR(loadingBar->LocalScale().x, c.scaleX, 1e-5f) << c.progress;
        EXPECT_NEAR(loadingBar->LocalPosition().x, c.x, 1e-5f) << c.progress;
        EXPECT_EQ(loadingBar->LocalScale().y, 0.1f);
    }
}

TEST_F(MenuControllerTest, TheCursorSitsOnTheGazeAndFadesAwayFromTheMenu) {
    Open();
    struct Case {
        float degrees, fade;
    };
    for (const Case c : {Case{0, 1}, Case{25, 1}, Case{30, 0.5f}, Case{35, 0}, Case{90, 0}}) {
        const float r = glm::radians(c.degrees);
        LookAt(engine::Vec3(std::sin(r), 0, std::cos(r)));
        Frames(1);
        EXPECT_NEAR(cursorMaterial->GetFloat("_Fade"), c.fade, 1e-3f) << c.degrees;
        EXPECT_NEAR(glm::distance(cursor->Position(), 3.5f * engine::Vec3(std::sin(r), 0, std::cos(r))), 0,
                    1e-4f);
        EXPECT_NEAR(glm::dot(cursor->Forward(), engine::Vec3(std::sin(r), 0, std::cos(r))), 1, 1e-4f);
        EXPECT_EQ(cursorRing->Position(), cursor->Position());
    }
    EXPECT_FALSE(exitInfo->ActiveSelf());
    EXPECT_EQ(skyboxMaterial->GetFloat("_Fade"), 0.7f);
}

TEST_F(MenuControllerTest, CheckboxesShowTheStoredSettingsEveryFrame) {
    Open();
    auto box = [&](const char* name) {
        return world->FindNode(name)->GetComponent<engine::MeshRenderer>()->SharedMaterial();
    };
    EXPECT_EQ(box("Freeform Checkbox"), checkedMaterial);
    EXPECT_EQ(box("Metric Checkbox"), checkedMaterial);
    EXPECT_EQ(box("Imperial Checkbox"), uncheckedMaterial);
    EXPECT_EQ(box("Music Checkbox"), uncheckedMaterial);

    // Written straight into the store, as another run of the program would have left them.
    prefs->SetInt("AutoSwitchToFreeform", 0);
    prefs->SetInt("UnitSystem", 1);
    prefs->SetInt("MusicOnly", 1);
    Frames(1);
    EXPECT_EQ(box("Freeform Checkbox"), uncheckedMaterial);
    EXPECT_EQ(box("Metric Checkbox"), uncheckedMaterial);
    EXPECT_EQ(box("Imperial Checkbox"), checkedMaterial);
    EXPECT_EQ(box("Music Checkbox"), checkedMaterial);
}

TEST_F(MenuControllerTest, EnterRecentresAndAFocusChangeReleasesHeldKeys) {
    Open();
    const int before = Headset().RecenterCount();
    Keys().SetKey(engine::Key::KeypadEnter, true);
    Frames(1);
    EXPECT_EQ(Headset().RecenterCount(), before + 1);

    Keys().SetKey(engine::Key::Escape, true);
    Frames(5);
    world->SetFocus(false);
    EXPECT_FALSE(engine::Input::GetKey(engine::Key::Escape));
}

}  // namespace
}  // namespace app
