// The narration's timeline: smoothing towards each clip's magnitudes, holding and moving on between clips,
// the end of the narration, and the silent music-only form.
#include "app/scale/NarrationController.h"

#include <gtest/gtest.h>

#include "MenuScene.h"
#include "app/player/SettingsManager.h"

namespace app {
namespace {

using testing::NarrationClip;

class NarrationControllerTest : public testing::MenuScene {
  protected:
    void Open(const std::vector<NarrationClip>& clips) {
        BuildMenuScene(clips, false);
        Frames(1);
    }
    static float Scale() { return NarrationController::CurrentScale(); }
};

TEST_F(NarrationControllerTest, AJumpIsFollowedSmoothlyWithoutOvershootAndAFlatClipHoldsStill) {
    Open({{4, 0, 0, 0}, {6, 10, 10, 0}});
    // A curve that leaves 0..1 changes nothing about a clip that starts and ends at the same magnitude.
    narration->RemapCurves[1] = engine::AnimationCurve::Linear(0, -3, 1, 4);
    NarrationController::StartNarration();
    Frames(150);  // the smoothing comes to rest at 0, whatever the value before
    ASSERT_NEAR(Scale(), 0, 1e-4f);

    NarrationController::PlayNextClip();
    Frames(10);
    EXPECT_NEAR(Scale(), 5.94f, 0.1f) << "about 60 % of the way in 0.2 s";
    float previous = Scale();
    for (int i = 0; i < 200; ++i) {
        Frames(1);
        EXPECT_LE(Scale(), 10);
        EXPECT_GE(Scale(), previous);
        previous = Scale();
    }
    EXPECT_NEAR(Scale(), 10, 1e-4f);
    NarrationController::Stop();
}

TEST_F(NarrationControllerTest, ClipsFollowEachOtherAfterTheirPausesUnlessHeld) {
    Open({{1, 0, 0, 0}, {1, 0, 0, 0.5f}, {1, 0, 0, 0}, {3, 0, 0, 0}});
    NarrationController::StartNarration();
    Frames(150);
    EXPECT_EQ(NarrationController::CurrentClipIndex(), 0) << "held while the experience loads";
    EXPECT_TRUE(NarrationController::CurrentClipFinished());
    EXPECT_TRUE(NarrationController::NarrationRunning());

    NarrationController::BlockNext = false;
    Frames(1);
    EXPECT_EQ(NarrationController::CurrentClipIndex(), 1) << "the long pause counts while held";
    FramesUntil([] { return NarrationController::CurrentClipFinished(); });
    Frames(24);
    EXPECT_EQ(NarrationController::CurrentClipIndex(), 1);
    Frames(2);
    EXPECT_EQ(NarrationController::CurrentClipIndex(), 2);

    FramesUntil([] { return NarrationController::CurrentClipIndex() == 3; });
    Frames(10);
    // Asking for a clip after the last one ends the narration at once; the clip plays on.
    NarrationController::PlayNextClip();
    EXPECT_FALSE(NarrationController::NarrationRunning());
    EXPECT_FALSE(NarrationController::CurrentClipFinished());
    EXPECT_EQ(NarrationController::CurrentClipIndex(), 3);
    NarrationController::Stop();
    EXPECT_TRUE(NarrationController::CurrentClipFinished());
}

TEST_F(NarrationControllerTest, MusicOnlyPlaysSilentlyAndShortensTheTwoLeadInClipsOnEveryRun) {
    Open({{10, 0, 0, 0}, {10, 0, 0, 0}, {10, 0, 0, 0}});
    struct Case {
        bool musicOnly;
        int clip;
        float progress;  // right after the clip starts
    };
    for (int run = 0; run < 2; ++run) {
        for (const Case c : {Case{true, 0, 0.6f}, Case{true, 1, 0.6f}, Case{true, 2, 0}, Case{false, 0, 0},
                             Case{false, 1, 0}}) {
            SettingsManager::MusicOnly(c.musicOnly);
            if (c.clip == 0)
                NarrationController::StartNarration();
            else
                NarrationController::PlayNextClip();
            ASSERT_EQ(NarrationController::CurrentClipIndex(), c.clip);
            EXPECT_NEAR(NarrationController::CurrentClipProgress(), c.progress, 1e-3f)
                << "run " << run << " clip " << c.clip << " music only " << c.musicOnly;
            EXPECT_EQ(narrationAudio->volume, c.musicOnly ? 0 : 0.8f);
            Frames(5);
            EXPECT_FALSE(NarrationController::CurrentClipFinished());
        }
        NarrationController::Stop();
    }
}

}  // namespace
}  // namespace app
