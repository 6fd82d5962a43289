// The scale magnitude under the viewer's input, the sound of its changes, and the narration's cues.
#include "app/scale/ScalerController.h"

#include <gtest/gtest.h>

#include "MenuScene.h"
#include "app/flow/LogoAnimation.h"
#include "engine/audio/MixerAsset.h"
#include "engine/core/Time.h"

namespace app {
namespace {

using Source = ScalerController::ControlSource;
using testing::NarrationClip;

class ScalerControllerTest : public testing::MenuScene {
  protected:
    // The experience scene beside a menu scene without a flow controller; the viewer drives the scale.
    void OpenExperience(const std::vector<NarrationClip>& clips = {{2, 0, 0, 0}}) {
        BuildMenuScene(clips, false);
        world->Scenes().LoadNow("Scale", engine::LoadMode::Additive);
        scaler = ScalerController::Current();
        blip = world->FindNode("Scaler")->GetComponent<engine::AudioSource>();
        Frames(1);
    }

    float Mixer(const char* parameter) const {
        float value = -1;
        scaler->ScaleSoundGroup.mixer->GetFloat(parameter, value);
        return value;
    }

    // Runs a frame and tells whether the change sounded: the blip's pitch is written only then.
    bool FrameSounded() {
        blip->pitch = 0;
        Frames(1);
        return blip->pitch != 0;
    }

    ScalerController* scaler = nullptr;
    engine::AudioSource* blip = nullptr;
};

TEST_F(ScalerControllerTest, TheVerticalAxisIsARateAndTheWheelAStepPerFrame) {
    OpenExperience();
    for (const float dt : {0.02f, 0.05f}) {
        scaler->ScaleMagnitude = 0;
        Keys().SetAxisRaw("Vertical", 1);
        Frames(static_cast<int>(std::lround(1 / dt)), dt);
        EXPECT_NEAR(scaler->ScaleMagnitude, 1, 1e-4f) << dt;
        Keys().SetAxisRaw("Vertical", 0);

        scaler->ScaleMagnitude = 0;
        Keys().SetAxisRaw("Mouse ScrollWheel", 0.1f);
        Frames(10, dt);
        EXPECT_NEAR(scaler->ScaleMagnitude, 1, 1e-4f) << dt;
        Keys().SetAxisRaw("Mouse ScrollWheel", 0);
    }
}

TEST_F(ScalerControllerTest, DraggingUpAHundredPixelsRaisesTheMagnitudeByOne) {
    OpenExperience();
    scaler->ScaleMagnitude = 0;
    Keys().SetPointer({300, 100});
    Keys().SetMouseButton(0, true);
    Frames(1);
    EXPECT_EQ(scaler->ScaleMagnitude, 0) << "the press only marks where the drag starts";
    Keys().SetPointer({320, 150});
    Frames(1);
    Keys().SetPointer({320, 200});
    Frames(1);
    EXPECT_NEAR(scaler->ScaleMagnitude, 1, 1e-5f);
    Keys().SetMouseButton(0, false);
    Keys().SetPointer({320, 400});
    Frames(2);
    EXPECT_NEAR(scaler->ScaleMagnitude, 1, 1e-5f);
}

TEST_F(ScalerControllerTest, TheViewerIsKeptWithinTheScalesButTheNarrationIsNot) {
    OpenExperience({{5, 30, 30, 0}});
    Keys().SetAxisRaw("Mouse ScrollWheel", 5);
    Frames(10);
    EXPECT_EQ(scaler->ScaleMagnitude, 27.5f);
    Keys().SetAxisRaw("Mouse ScrollWheel", -50);
    Frames(2);
    EXPECT_EQ(scaler->ScaleMagnitude, -20);
    Keys().SetAxisRaw("Mouse ScrollWheel", 0);

    ScalerController::ScaleSource = Source::Narration;
    NarrationController::StartNarration();
    Frames(100);
    EXPECT_NEAR(scaler->ScaleMagnitude, 30, 1e-3f);
    NarrationController::Stop();
    ScalerController::ScaleSource = Source::Code;
}

TEST_F(ScalerControllerTest, SteadyScrollingSoundsEveryThirdFrameAtAPitchFromThisFramesChange) {
    OpenExperience();
    scaler->ScaleMagnitude = 0;
    Keys().SetAxisRaw("Mouse ScrollWheel", 0.05f);
    std::vector<int> sounded;
    for (int frame = 1; frame <= 6; ++frame)
        if (FrameSounded()) sounded.push_back(frame);
    EXPECT_EQ(sounded, (std::vector<int>{3, 6}));
    EXPECT_NEAR(blip->pitch, 0.43f, 1e-5f);

    // Back and forth within a tenth of the last sound stays quiet.
    for (int frame = 0; frame < 10; ++frame) {
        Keys().SetAxisRaw("Mouse ScrollWheel", frame % 2 ? 0.08f : -0.08f);
        EXPECT_FALSE(FrameSounded()) << frame;
    }
}

TEST_F(ScalerControllerTest, TheFiltersFollowTheMagnitudeTheSoundLandsOn) {
    struct Case {
        float from, step, highpass, lowpass;
    };
    OpenExperience();
    for (const Case c :
         {Case{0.5f, -0.5f, 10, 8000}, Case{-15.5f, -0.5f, 10000, 8000}, Case{-8.5f, -0.5f, 5005, 8000},
          Case{27, 0.5f, 10, 700}, Case{14.25f, 0.5f, 10, 4350}}) {
        scaler->ScaleMagnitude = c.from;
        Keys().SetAxisRaw("Mouse ScrollWheel", c.step);
        ASSERT_TRUE(FrameSounded()) << c.from;
        Keys().SetAxisRaw("Mouse ScrollWheel", 0);
        EXPECT_NEAR(Mixer("Highpass"), c.highpass, 0.01f) << c.from;
        EXPECT_NEAR(Mixer("Lowpass"), c.lowpass, 0.01f) << c.from;
        EXPECT_NEAR(blip->pitch, 0.7f, 1e-5f);
    }
}

TEST_F(ScalerControllerTest, TheTintsGoRoundTheColourWheelEveryThirtyTwoSeconds) {
    OpenExperience();
    auto near = [](engine::Color c, engine::Color expected) {
        return std::abs(c.r - expected.r) < 1e-3f && std::abs(c.g - expected.g) < 1e-3f &&
               std::abs(c.b - expected.b) < 1e-3f && c.a == 1;
    };
    FramesUntil([] { return engine::Time::SinceStart() >= 8; });  // a quarter turn: between yellow and green
    EXPECT_TRUE(near(ScalerController::TintColor(), {0.09f, 0.15f, 0.03f}));
    EXPECT_TRUE(near(ScalerController::TintColorBright(), {0.24f, 0.4f, 0.08f}));
    FramesUntil([] { return engine::Time::SinceStart() >= 32; });  // round again to red
    EXPECT_TRUE(near(ScalerController::TintColor(), {0.15f, 0.03f, 0.03f}));
}

TEST_F(ScalerControllerTest, NarrationClipsSevenToNineCarryTheParticleAndLogoCues) {
    std::vector<NarrationClip> clips(11, NarrationClip{2, 1, 2, 0});
    OpenExperience(clips);
    engine::Material& particles =
        *world->FindNode("Particles")->GetComponent<engine::MeshRenderer>()->Material();
    auto* logo = world->FindNode("Logo")->GetComponent<LogoAnimation>();
    ScalerController::ScaleSource = Source::Narration;
    NarrationController::StartNarration();
    for (int clip = 1; clip <= 7; ++clip)
        NarrationController::PlayNextClip();
    Frames(1);
    EXPECT_EQ(particles.GetFloat("_FadeEnd"), 10000);
    EXPECT_EQ(particles.GetFloat("_FadeStart"), 10000);

    NarrationController::PlayNextClip();
    Frames(1);
    EXPECT_NEAR(particles.GetFloat("_FadeEnd"), 50, 0.05f);
    EXPECT_NEAR(particles.GetFloat("_FadeStart"), 48, 0.05f);
    Frames(25);  // a quarter of the clip: half way from 50 to 3
    EXPECT_NEAR(particles.GetFloat("_FadeEnd"), 26.5f, 1);
    Frames(40);
    EXPECT_EQ(particles.GetFloat("_FadeEnd"), 3);
    EXPECT_EQ(particles.GetFloat("_FadeStart"), 1);
    // Once the clip has ended the cue leaves the band alone.
    FramesUntil([] { return NarrationController::CurrentClipFinished(); });
    particles.SetFloat("_FadeEnd", 7);
    Frames(10);
    EXPECT_EQ(particles.GetFloat("_FadeEnd"), 7);

    EXPECT_FALSE(logo->IsAnimated());
    NarrationController::PlayNextClip();
    Frames(1);
    EXPECT_TRUE(logo->IsAnimated());
    EXPECT_TRUE(world->FindNode("Logo Sphere")->ActiveSelf());

    NarrationController::Stop();
    ScalerController::ScaleSource = Source::Code;
}

}  // namespace
}  // namespace app
