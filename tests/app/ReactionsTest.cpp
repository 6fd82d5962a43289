// The catalog's models that answer a gaze: each plays its own sound and moves once when the viewer looks at
// it at a suitable size, and stays quiet for the cool-off after.
#include <gtest/gtest.h>

#include <cmath>
#include <string>

#include "ScaleScene.h"
#include "app/AppComponents.h"
#include "app/scale/ObjectCatalog.h"
#include "app/scale/PlaySound.h"
#include "engine/audio/AudioSource.h"
#include "engine/core/SceneFile.h"
#include "engine/core/SceneInstantiation.h"
#include "engine/render/Animator.h"

namespace app {
namespace {

class ReactionsTest : public testing::ScaleScene {
  protected:
    ReactionsTest() {
        RegisterAppComponents();
        world->Get<engine::Assets>().SetRoots({TENFOLD_SOURCE_DIR "/content", TENFOLD_BINARY_DIR "/content"});
    }

    // The model as the catalog makes it: below a record of its size, standing straight ahead.
    ScalerObjectInfo& AddModel(const std::string& model, double metres) {
        ScalerObjectInfo& info = AddInfo(model, metres);
        const engine::SceneDesc prefab =
            engine::ParseSceneFile(world->Get<engine::Assets>(), ObjectCatalog::ModelPrefabPath(model));
        world->BeginCreationBatch();
        engine::InstantiateScene(*world, prefab, &info.GetNode());
        world->EndCreationBatch();
        info.Placement.FixedPositionOnly = true;
        return info;
    }
};

constexpr const char* kReactingModels[] = {
    "creature:cat",       "creature:blue-whale", "creature:elephant", "creature:honeybee",
    "creature:fruit-fly", "creature:t-rex",      "instrument:guitar", "instrument:violin",
    "vehicle:bus",        "vehicle:bicycle",     "panel:door",        "vehicle:ocean-liner",
};

TEST_F(ReactionsTest, EachReactingModelSoundsAndMovesOnceWhenLookedAtAtItsSize) {
    for (const char* model : kReactingModels) {
        SCOPED_TRACE(model);
        AddModel(model, 1);
        Arrange();
        ScalerObject& so = Object(model);
        so.FixedPosition = {0, 0, 4};
        auto* reaction = so.GetNode().GetComponentInChildren<PlaySound>();
        ASSERT_NE(reaction, nullptr);
        ASSERT_TRUE(reaction->attentionSound);
        ASSERT_TRUE(reaction->attentionSound->clip) << "the sound was synthesised";
        ASSERT_EQ(reaction->attentionAnimation.size(), 1u);
        engine::Animator& animator = *reaction->attentionAnimation.front();
        // Ten times smaller than the view: inside the window of 0.7 to 1.2 orders of magnitude.
        controller->ScaleMagnitude = 1;
        Look({0, -0.1f, 1});
        EXPECT_FALSE(reaction->attentionSound->IsPlaying()) << "the sound waits for a gaze";
        FramesUntil([&] { return reaction->attentionSound->IsPlaying(); }, 200);
        EXPECT_TRUE(reaction->attentionSound->IsPlaying());
        EXPECT_TRUE(animator.IsPlaying());
        // Once both have run their course, a gaze kept on the model does not start them again yet.
        FramesUntil([&] { return !reaction->attentionSound->IsPlaying() && !animator.IsPlaying(); }, 500);
        Frames(500);  // 10 s: a third of the cool-off
        EXPECT_FALSE(reaction->attentionSound->IsPlaying());
        EXPECT_FALSE(animator.IsPlaying());
        // The next model gets a scene of its own making: an arrangement runs once.
        world->DestroyNow(so.GetNode());
        setup = &Create<ScaleDemoSetup>(world->CreateNode("Setup"), [this](ScaleDemoSetup& s) {
            s.ScalerObjectTemplate = objectTemplate->GetComponent<ScalerObject>();
            s.LocationStickTemplate = stickTemplate;
        });
    }
}

}  // namespace
}  // namespace app
