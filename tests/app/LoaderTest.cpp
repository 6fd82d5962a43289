// The boot loader.
#include <gtest/gtest.h>

#include "AppTestWorld.h"
#include "app/AppComponents.h"
#include "app/flow/Loader.h"
#include "engine/core/Assets.h"
#include "engine/core/Node.h"
#include "engine/core/SceneManager.h"

namespace app {
namespace {

class LoaderTest : public testing::AppTestWorld {};

TEST_F(LoaderTest, ShowsTheBootSceneForTwoSecondsThenReplacesItWithTheNext) {
    RegisterAppComponents();
    world->Get<engine::Assets>().SetRoots({TENFOLD_SOURCE_DIR "/tests/app"});
    world->Scenes().SetBuildOrder({"Boot", "Menu"});
    world->Scenes().SetThreaded(false);
    world->Scenes().LoadNow("Boot", engine::LoadMode::Single);

    const int frames = FramesUntil([&] { return world->FindScene("Menu") != nullptr; });
    EXPECT_NEAR(frames * testing::kFrame, 2.0f, 0.05f);
    EXPECT_EQ(world->FindScene("Boot"), nullptr);
    EXPECT_NE(world->FindNode("Menu root"), nullptr);
}

}  // namespace
}  // namespace app
