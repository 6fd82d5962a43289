// The app's keys in the per-frame trace, filled through the engine's trace sources: a key is present once
// the component behind it exists. The app library alone provides everything this needs.
#include "app/AppTrace.h"

#include <gtest/gtest.h>

#include <nlohmann/json.hpp>

#include "MenuScene.h"
#include "app/scale/ScalerController.h"
#include "engine/core/Trace.h"

namespace app {
namespace {

class AppTraceTest : public testing::MenuScene {
  protected:
    AppTraceTest() {
        engine::ClearTraceSources();
        RegisterAppTrace();
    }
    ~AppTraceTest() override { engine::ClearTraceSources(); }

    static nlohmann::json TraceFrame() {
        nlohmann::json frame = nlohmann::json::object();
        engine::FillTrace(frame);
        return frame;
    }
};

TEST_F(AppTraceTest, KeysAppearWithTheComponentsBehindThem) {
    EXPECT_FALSE(TraceFrame().contains("scaleMagnitude"));
    EXPECT_FALSE(TraceFrame().contains("menuActive"));

    BuildMenuScene({{2, 0, 0, 0}}, false);
    world->Scenes().LoadNow("Scale", engine::LoadMode::Additive);
    Frames(1);
    ScalerController::Current()->ScaleMagnitude = 3;

    const nlohmann::json frame = TraceFrame();
    EXPECT_EQ(frame.value("scaleMagnitude", 0.0f), 3);
    EXPECT_TRUE(frame.contains("scaleSource"));
    EXPECT_TRUE(frame.contains("menuActive"));
    EXPECT_TRUE(frame.contains("clip"));
}

}  // namespace
}  // namespace app
