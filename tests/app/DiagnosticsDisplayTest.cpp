// The diagnostics text: what it says, when it shows, and that it outlives the scenes.
#include "app/player/DiagnosticsDisplay.h"

#include <gtest/gtest.h>

#include "AppTestWorld.h"
#include "engine/core/SceneManager.h"
#include "engine/headset/Headset.h"
#include "engine/input/Input.h"
#include "engine/render/TextMesh.h"

namespace app {
namespace {

TEST(DiagnosticsText, ShowsTheLevelsAndOnTheDesktopTheFrameRateAndDrawCalls) {
    EXPECT_EQ(DiagnosticsDisplay::Describe(1, 2, false, 59.6f, 120), "CPU=1 GPU=2");
    EXPECT_EQ(DiagnosticsDisplay::Describe(0, 3, true, 59.6f, 120), "CPU=0 GPU=3\n60 fps 120 draw calls");
}

class DiagnosticsDisplayTest : public testing::AppTestWorld {
  protected:
    ~DiagnosticsDisplayTest() override { DiagnosticsDisplay::ShowAtStart = false; }

    DiagnosticsDisplay& Add() {
        engine::Node& camera = world->CreateNode("Eye");
        camera.SetTag("MainCamera");
        camera.SetPosition({0, 1.6f, 0});
        engine::Node& node = world->CreateNode("Diagnostics");
        text = node.AddComponent<engine::TextMesh>();
        return Create<DiagnosticsDisplay>(node, [this](DiagnosticsDisplay& d) { d.Text = text; });
    }

    void PressF3() {
        world->Get<engine::Input>().SetKey(engine::Key::F3, true);
        Frames(1);
        world->Get<engine::Input>().SetKey(engine::Key::F3, false);
        Frames(1);
    }

    engine::TextMesh* text = nullptr;
};

TEST_F(DiagnosticsDisplayTest, HiddenUntilAskedForThenFollowsTheLevelsInFrontOfTheCamera) {
    DiagnosticsDisplay& display = Add();
    Frames(2);
    EXPECT_FALSE(display.Shown());
    EXPECT_FALSE(text->Enabled());
    PressF3();
    EXPECT_TRUE(text->Enabled());
    engine::Headset::SetCpuLevel(1);
    engine::Headset::SetGpuLevel(2);
    Frames(1);
    EXPECT_EQ(text->Text(), "CPU=1 GPU=2");
    EXPECT_NEAR(display.GetNode().Position().y, 1.6f + display.ViewOffset.y, 1e-5f);
    PressF3();
    EXPECT_FALSE(text->Enabled());
}

TEST_F(DiagnosticsDisplayTest, TheCommandLineShowsItFromTheStartAndItOutlivesTheScenes) {
    DiagnosticsDisplay::ShowAtStart = true;
    DiagnosticsDisplay& display = Add();
    engine::Headset::Current().SetPlatform(engine::HeadsetPlatform::Desktop);
    Frames(30);
    EXPECT_TRUE(text->Enabled());
    EXPECT_TRUE(text->Text().starts_with("CPU=0 GPU=0\n")) << text->Text();
    EXPECT_NE(text->Text().find(" fps "), std::string::npos) << text->Text();

    const engine::Ref<DiagnosticsDisplay> kept = &display;
    world->Get<engine::Assets>().SetRoots({TENFOLD_SOURCE_DIR "/tests/app"});
    world->Scenes().SetBuildOrder({"Boot", "Menu"});
    world->Scenes().SetThreaded(false);
    world->Scenes().LoadNow("Menu", engine::LoadMode::Single);
    Frames(1);
    EXPECT_TRUE(kept);
}

}  // namespace
}  // namespace app
