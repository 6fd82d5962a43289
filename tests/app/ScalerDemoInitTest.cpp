// The flow between menu and journey, run as a viewer would: gaze and tap in the menu, the background load
// of the experience scene, the fades, the narration's first clips, the back key and the end of a journey.
// And the back key pressed at the moments where a switch between menu and journey is under way: the flow ends
// what it was doing, the menu holds the scale still and hides the experience, and the next start plays from
// its beginning with the universe in view and no closing logo left over.
#include <gtest/gtest.h>

#include <cctype>
#include <fstream>
#include <functional>
#include <string>
#include <tuple>
#include <vector>

#include "MenuScene.h"
#include "app/flow/LogoAnimation.h"
#include "app/player/SettingsManager.h"
#include "app/scale/ScaleDemoSetup.h"
#include "app/scale/ScalerObject.h"
#include "app/scale/ScalerObjectInfo.h"
#include "app/scale/ScrollTutorial.h"
#include "engine/core/Time.h"
#include "engine/headset/Headset.h"

namespace app {
namespace {

using testing::NarrationClip;
using Source = ScalerController::ControlSource;

double Now() {
    return engine::Time::SinceStartPrecise();
}

class FlowTest : public testing::MenuScene {
  protected:
    // The menu is up and the view has cleared.
    void OpenMenu(const std::vector<NarrationClip>& clips = {{3, 0, 0, 0}, {2, 0, 0, 0}, {2, 1, 5, 0.5f}}) {
        BuildMenuScene(clips);
        Frames(60);
        ASSERT_TRUE(MenuController::MenuActive());
        ASSERT_EQ(BlackFade(), 0);
    }

    // Taps the item and returns the game time of the frame in which the press happened.
    double Press(const char* item) {
        LookAt(item);
        Frames(2);
        Keys().SetMouseButton(0, true);
        Frames(1);
        const double pressed = Now();
        Keys().SetMouseButton(0, false);
        EXPECT_FALSE(MenuController::MenuActive());
        return pressed;
    }

    // Runs frames until `done`, failing after `seconds`; returns the time waited.
    template <class F>
    double WaitFor(F&& done, double seconds = 30) {
        const double start = Now();
        const int frames = FramesUntil(done, static_cast<int>(seconds / testing::kFrame));
        EXPECT_TRUE(done()) << "still waiting after " << frames << " frames";
        return Now() - start;
    }

    void StartFreeform() {
        Press("Freeform");
        WaitFor([] { return !PlayerController::FadeView && ScalerController::Current(); });
        Frames(60);
    }

    void ReturnAndSettle() {
        WaitFor([] { return MenuController::MenuActive(); });
        Frames(60);
    }

    int ScenesNamed(const char* name) const {
        int n = 0;
        for (const auto& scene : world->LoadedScenes())
            n += scene->Name() == name;
        return n;
    }
};

TEST_F(FlowTest, TheFirstTickPreparesTheHeadsetAndFadesTheMenuMusicIn) {
    BuildMenuScene({{1, 0, 0, 0}});
    Frames(1);
    EXPECT_EQ(engine::Headset::CpuLevel(), 1);
    EXPECT_EQ(engine::Headset::GpuLevel(), 2);
    EXPECT_EQ(engine::Headset::RenderScale(), 0.75f);
    EXPECT_EQ(camera->cullingMask, testing::kMenuLayers);
    EXPECT_TRUE(backgroundMusic->IsPlaying());
    Frames(50);
    EXPECT_NEAR(backgroundMusic->volume, 0.25f, 0.01f);
    Frames(60);
    EXPECT_EQ(backgroundMusic->volume, 0.5f);

    // A second fade waits for the first and starts from where it left the music.
    ScalerDemoInit::FadeInBackgroundMusic(true, 1);
    ScalerDemoInit::FadeInBackgroundMusic(false, 1);
    Frames(25);
    EXPECT_NEAR(backgroundMusic->volume, 0.25f, 0.02f);
    Frames(26);
    EXPECT_LT(backgroundMusic->volume, 0.02f);
    Frames(55);
    EXPECT_EQ(backgroundMusic->volume, 0.5f);
    EXPECT_TRUE(backgroundMusic->IsPlaying()) << "faded out, stopped, and started again from silence";
}

TEST_F(FlowTest, AFreshFreeformStartWaitsLoadsInTheBackgroundAndActivatesInTheBlack) {
    OpenMenu();
    const double pressed = Press("Freeform");

    double loadStarted = -1, fadeAsked = -1, activated = -1;
    float barAtFade = -1;
    while (PlayerController::FadeView || fadeAsked < 0) {
        Frames(1);
        const double t = Now() - pressed;
        if (loadStarted < 0 && world->Scenes().Loading()) loadStarted = t;
        if (loadStarted < 0) {
            EXPECT_EQ(MenuController::LoadingProgress, 0);
        }
        if (fadeAsked < 0 && PlayerController::FadeView) {
            fadeAsked = t;
            barAtFade = MenuController::LoadingProgress;
        }
        if (activated < 0 && SceneLoaded("Scale")) {
            activated = t;
            EXPECT_TRUE(PlayerController::ViewFaded()) << "the scene appeared before the view was black";
        }
        ASSERT_LT(t, 10);
    }
    EXPECT_NEAR(loadStarted, 2, 0.05);
    EXPECT_GE(fadeAsked, loadStarted);
    EXPECT_EQ(barAtFade, 1);  // the load's own progress, 0.9 at its ready point, fills the bar
    EXPECT_NEAR(activated - fadeAsked, 1, 0.1);

    // The view clears on the experience, at one metre, in the viewer's hands.
    EXPECT_EQ(ScalerController::ScaleSource, Source::User);
    EXPECT_EQ(ScalerController::Current()->ScaleMagnitude, 0);
    EXPECT_EQ(camera->cullingMask, testing::kScaleLayers);
    EXPECT_FALSE(graphics->ActiveSelf());
    // Freeform mode keeps the menu music.
    EXPECT_TRUE(backgroundMusic->IsPlaying());
}

TEST_F(FlowTest, AFreshNarratedStartPlaysTheLoadingClipThenTheBlackClipThenRevealsWithAFlash) {
    OpenMenu();
    const double pressed = Press("Narrated");
    EXPECT_TRUE(NarrationController::NarrationRunning());
    EXPECT_EQ(NarrationController::CurrentClipIndex(), 0);
    EXPECT_TRUE(world->Scenes().Loading()) << "a narrated start loads at once";

    double fadeAsked = -1, black = -1, clip1 = -1, clip1Ended = -1, revealed = -1;
    float lastBar = 0;
    while (revealed < 0) {
        Frames(1);
        const double t = Now() - pressed;
        const int clip = NarrationController::CurrentClipIndex();
        if (clip == 0 && !NarrationController::CurrentClipFinished()) {
            EXPECT_GE(MenuController::LoadingProgress, lastBar) << "the bar moved back at " << t;
            EXPECT_NEAR(MenuController::LoadingProgress, t / 3, 0.06) << t;
            lastBar = MenuController::LoadingProgress;
        }
        if (fadeAsked < 0 && PlayerController::FadeView) fadeAsked = t;
        if (black < 0 && PlayerController::ViewFaded()) black = t;
        if (clip1 < 0 && clip == 1) clip1 = t;
        if (clip1Ended < 0 && clip == 1 && NarrationController::CurrentClipFinished()) clip1Ended = t;
        if (clip == 2) revealed = t;
        ASSERT_LT(t, 20);
    }
    EXPECT_NEAR(fadeAsked, 3, 0.05);  // when the loading clip ends, the load being long ready
    EXPECT_NEAR(clip1, black, 0.001);
    EXPECT_NEAR(clip1Ended - clip1, 2, 0.05);
    EXPECT_NEAR(revealed - clip1Ended, 0.5, 0.05);

    EXPECT_TRUE(narrationMusic->IsPlaying());
    EXPECT_GT(WhiteFade(), 0.97f);
    EXPECT_FALSE(PlayerController::FadeView);
    EXPECT_FALSE(NarrationController::BlockNext);
    EXPECT_EQ(ScalerController::ScaleSource, Source::Narration);
    EXPECT_EQ(camera->cullingMask, testing::kScaleLayers);
    // The menu music went out over two seconds when the view went black.
    EXPECT_FALSE(backgroundMusic->IsPlaying());
}

TEST_F(FlowTest, TheBackKeyReturnsToTheMenuBehindAFadeOfViewAndSound) {
    OpenMenu();
    StartFreeform();
    PressBack(3);
    EXPECT_TRUE(PlayerController::FadeView);
    EXPECT_EQ(ScalerController::ScaleSource, Source::Code);

    Frames(25);
    EXPECT_NEAR(engine::AudioListener::Volume(), 0.5f, 0.05f);
    WaitFor([] { return MenuController::MenuActive(); });
    EXPECT_GT(BlackFade(), 0.95f) << "the menu came back before the view was black";
    EXPECT_EQ(engine::AudioListener::Volume(), 0);
    EXPECT_TRUE(graphics->ActiveSelf());
    EXPECT_EQ(camera->cullingMask, testing::kMenuLayers);

    Frames(25);
    EXPECT_NEAR(engine::AudioListener::Volume(), 0.5f, 0.05f);
    Frames(30);
    EXPECT_EQ(engine::AudioListener::Volume(), 1);
    EXPECT_EQ(BlackFade(), 0);
}

TEST_F(FlowTest, ABackKeyHeldPastHalfTheLongPressDoesNotReturn) {
    OpenMenu();
    StartFreeform();
    PressBack(20);  // 0.4 s: the value published before the release is above 0.5
    Frames(5);
    EXPECT_FALSE(PlayerController::FadeView);

    // A long press asks for the platform's menu; its release is swallowed and does not return either.
    PressBack(50);
    Frames(5);
    EXPECT_EQ(world->Get<engine::Headset>().GlobalMenuRequests(), 1);
    EXPECT_FALSE(PlayerController::FadeView);
    EXPECT_EQ(ScalerController::ScaleSource, Source::User);
}

TEST_F(FlowTest, ReturnToMenuStartsOneReturnAndNoneWhileTheMenuIsActive) {
    OpenMenu();
    ScalerDemoInit::ReturnToMenu();
    Frames(5);
    EXPECT_FALSE(PlayerController::FadeView) << "a return from the menu itself";

    StartFreeform();
    const double first = Now();
    ScalerDemoInit::ReturnToMenu();
    Frames(25);
    ScalerDemoInit::ReturnToMenu();
    // A second return beside the first would still be pulling the sound about after the first has ended.
    WaitFor([] { return MenuController::MenuActive(); });
    float lowest = 1;
    while (Now() < first + 3) {
        Frames(1);
        if (Now() > first + 2.05) lowest = std::min(lowest, engine::AudioListener::Volume());
    }
    EXPECT_EQ(lowest, 1);
    EXPECT_FALSE(PlayerController::FadeView);
}

TEST_F(FlowTest, ALaterStartReusesTheLoadedScene) {
    OpenMenu();
    StartFreeform();
    ScalerController* scaler = ScalerController::Current();
    PressBack(2);
    ReturnAndSettle();

    Press("Freeform");
    Frames(1);
    EXPECT_TRUE(PlayerController::FadeView) << "no wait and no load the second time";
    EXPECT_FALSE(world->Scenes().Loading());
    WaitFor([] { return !PlayerController::FadeView; });
    EXPECT_EQ(ScenesNamed("Scale"), 1);
    EXPECT_EQ(ScalerController::Current(), scaler);
    EXPECT_EQ(ScalerController::ScaleSource, Source::User);
}

TEST_F(FlowTest, TheExperienceIsArrangedAndShownOnlyOnceEveryCatalogObjectIsMade) {
    // An experience scene with a catalog of a hundred objects, more than one frame of the load makes.
    world->Get<engine::Assets>().SetRoots({dir, TENFOLD_SOURCE_DIR "/tests/app/catalog_content",
                                           TENFOLD_SOURCE_DIR "/tests/app/scale_content",
                                           TENFOLD_SOURCE_DIR "/tests/app", TENFOLD_SOURCE_DIR "/content"});
    {
        std::ofstream out(dir / "objects.json");
        out << R"({"objects": [)";
        for (int i = 0; i < 100; ++i)
            out << (i ? ", " : "") << R"({"name": "Pebble )" << i << R"(", "size": "1 m", "model": "test:pebble"})";
        out << "]}";
    }
    OpenMenu();
    Press("Freeform");
    int framesWithPartOfTheCatalog = 0;
    WaitFor([&] {
        const ScaleDemoSetup* setup = world->FindFirst<ScaleDemoSetup>();
        if (SceneLoaded("Scale") && !world->FindNode("Pebble 99")) {
            ++framesWithPartOfTheCatalog;
            EXPECT_TRUE(PlayerController::FadeView) << "shown before the last object was made";
            EXPECT_TRUE(!setup || !setup->IsArranged()) << "arranged before the last object was made";
            EXPECT_TRUE(world->FindAll<ScalerObject>().empty()) << "wrapped before the last object was made";
        }
        return SceneLoaded("Scale") && !PlayerController::FadeView;
    });
    EXPECT_GE(framesWithPartOfTheCatalog, 2) << "the catalog is made over several frames";
    ASSERT_NE(world->FindFirst<ScaleDemoSetup>(), nullptr);
    EXPECT_EQ(world->FindFirst<ScaleDemoSetup>()->ArrangedObjects().size(), 100u);
}

TEST_F(FlowTest, MusicOnlyWaitsTwoSecondsFollowsTheLoadAndShortensTheLeadInClipsOnEveryRun) {
    SettingsManager::MusicOnly(true);
    OpenMenu({{10, 0, 0, 0}, {10, 0, 0, 0}, {2, 1, 5, 0}});
    for (int run = 0; run < 2; ++run) {
        SCOPED_TRACE(run);
        Press("Narrated");
        EXPECT_EQ(NarrationController::NarrationRunning(), run == 1) << "a later run starts at once";
        const double started = WaitFor([] { return NarrationController::NarrationRunning(); });
        EXPECT_NEAR(started, run == 0 ? 2 : 0, 0.05);
        const double faded = WaitFor([] { return PlayerController::FadeView; });
        if (run == 0) {
            EXPECT_EQ(MenuController::LoadingProgress, 1) << "the bar shows the load, not the silent clip";
        }
        EXPECT_NEAR(faded, 4, 0.05) << "only the last 4 s of the silent loading clip";
        WaitFor([] { return NarrationController::CurrentClipIndex() == 1; });
        const double blackClip = WaitFor([] { return NarrationController::CurrentClipFinished(); });
        EXPECT_NEAR(blackClip, 4, 0.05);
        WaitFor([] { return NarrationController::CurrentClipIndex() == 2; });
        EXPECT_EQ(narrationAudio->volume, 0);

        PressBack(2);
        ReturnAndSettle();
    }
}

class EndOfNarrationTest : public FlowTest, public ::testing::WithParamInterface<bool> {};

TEST_P(EndOfNarrationTest, HandsOverToTheViewerOrReturnsToTheMenu) {
    const bool autoSwitch = GetParam();
    SettingsManager::AutoSwitchToFreeform(autoSwitch);
    OpenMenu({{1, 0, 0, 0}, {1, 0, 0, 0}, {1, 2, 6, 0.1f}});
    Press("Narrated");
    WaitFor([] { return NarrationController::CurrentClipIndex() == 2; });
    WaitFor([] { return !NarrationController::NarrationRunning(); });
    Frames(1);
    EXPECT_EQ(ScalerController::ScaleSource, Source::Code);
    const float endMagnitude = ScalerController::Current()->ScaleMagnitude;
    EXPECT_GT(endMagnitude, 5);

    if (autoSwitch) {
        const double handedOver = WaitFor([] { return ScalerController::ScaleSource == Source::User; });
        EXPECT_NEAR(handedOver, 7, 0.05);
        EXPECT_EQ(ScalerController::Current()->ScaleMagnitude, 0);
        EXPECT_TRUE(ScrollTutorial::Show);
        EXPECT_FALSE(MenuController::MenuActive());
        EXPECT_TRUE(backgroundMusic->IsPlaying()) << "the menu music fades back in with freeform mode";
    } else {
        const double returning = WaitFor([] { return PlayerController::FadeView; });
        EXPECT_NEAR(returning, 2, 0.05);
        EXPECT_EQ(ScalerController::Current()->ScaleMagnitude, endMagnitude);
        ReturnAndSettle();
        EXPECT_FALSE(ScrollTutorial::Show);
    }
}

INSTANTIATE_TEST_SUITE_P(AutoSwitch, EndOfNarrationTest, ::testing::Bool());

}  // namespace
}  // namespace app

namespace app {
namespace {

using testing::NarrationClip;
using Source = ScalerController::ControlSource;

// Ten clips, so that the closing logo (clip 9) plays: the loading clip, the clip in the black, then eight
// short clips that each move the scale on.
std::vector<NarrationClip> TenClips() {
    std::vector<NarrationClip> clips = {{2, 0, 0, 0}, {1, 0, 0, 0}};
    for (int i = 2; i < 10; ++i)
        clips.push_back({1, static_cast<float>(i), static_cast<float>(i + 1), 0.1f});
    return clips;
}

class ScalerDemoInitTest : public testing::MenuScene {
  protected:
    void OpenMenu() {
        BuildMenuScene(TenClips());
        Frames(60);
        ASSERT_TRUE(MenuController::MenuActive());
    }

    void Start(const char* item) {
        ASSERT_TRUE(MenuController::MenuActive());
        Choose(item);
        ASSERT_FALSE(MenuController::MenuActive()) << item;
    }

    // Steps frames until `done` holds, for at most `seconds` of game time.
    bool Reach(const std::function<bool()>& done, double seconds = 40) {
        FramesUntil(done, static_cast<int>(seconds / testing::kFrame));
        return done();
    }

    bool ExperienceShown() const { return camera->cullingMask == testing::kScaleLayers; }
    static float Magnitude() { return ScalerController::Current()->ScaleMagnitude; }
    static LogoAnimation& Logo() { return *ScalerController::Current()->LogoAnim; }
    static bool LogoPlays() { return ScalerController::Current() && Logo().IsAnimated(); }
    bool UniverseShown() const { return world->FindNode("Universe")->ActiveSelf(); }

    // Once back in the menu, for as long as a whole journey could still be revealing itself: the menu takes
    // the gaze, the experience stays hidden, and the scale does not move even with the stick held.
    void ExpectRestingInTheMenu() {
        ASSERT_TRUE(Reach([] { return MenuController::MenuActive() && !PlayerController::FadeView; }));
        Frames(60);
        const float magnitude = Magnitude();
        Keys().SetAxisRaw("Vertical", 1);
        for (int i = 0; i < 500 && !HasFailure(); ++i) {
            Frames(1);
            EXPECT_TRUE(MenuController::MenuActive()) << "frame " << i;
            EXPECT_FALSE(ExperienceShown()) << "frame " << i;
            EXPECT_EQ(Magnitude(), magnitude) << "frame " << i;
        }
        Keys().SetAxisRaw("Vertical", 0);
        EXPECT_EQ(ScalerController::ScaleSource, Source::Code);
        EXPECT_FALSE(NarrationController::NarrationRunning());
        EXPECT_EQ(BlackFade(), 0);
    }

    // A narrated start plays the loading clip first and reveals the journey at clip 2.
    void ExpectANarratedStartFromTheBeginning() {
        Start("Narrated");
        EXPECT_TRUE(NarrationController::NarrationRunning());
        EXPECT_EQ(NarrationController::CurrentClipIndex(), 0);
        ASSERT_TRUE(Reach([] { return NarrationController::CurrentClipIndex() == 2; }));
        Frames(60);
        EXPECT_TRUE(ExperienceShown());
        EXPECT_EQ(ScalerController::ScaleSource, Source::Narration);
        EXPECT_EQ(BlackFade(), 0);
    }
};

TEST_F(ScalerDemoInitTest, BackDuringTheClipInTheBlackEndsTheSwitchAndTheNextStartBeginsAgain) {
    OpenMenu();
    Start("Narrated");
    ASSERT_TRUE(Reach([] { return NarrationController::CurrentClipIndex() == 1; }));
    Frames(10);
    ASSERT_TRUE(ScalerController::Current()) << "the experience is there, still behind the black";
    PressBack(2);
    ExpectRestingInTheMenu();
    EXPECT_FALSE(narrationMusic->IsPlaying());
    ExpectANarratedStartFromTheBeginning();
}

TEST_F(ScalerDemoInitTest, BackDuringTheGlideToOneMetreKeepsTheScaleFromTheViewerInTheMenu) {
    SettingsManager::AutoSwitchToFreeform(true);
    ScrollTutorial::Show = false;
    OpenMenu();
    Start("Narrated");
    ASSERT_TRUE(Reach([] { return !NarrationController::NarrationRunning(); }));
    Frames(100);  // a second of wait, then a second of the glide
    ASSERT_GT(Magnitude(), 0.5f) << "the glide is still under way";
    PressBack(2);
    ExpectRestingInTheMenu();
    EXPECT_FALSE(ScrollTutorial::Show);
    ExpectANarratedStartFromTheBeginning();
}

TEST_F(ScalerDemoInitTest, EveryStartBeginsWithTheUniverseShownAndNoLogo) {
    struct Case {
        const char* name;
        bool backDuringTheLogo;  // otherwise the narration ends and returns to the menu by itself
    };
    const Case cases[] = {{"a narrated run that ends in the menu", false},
                          {"back while the logo plays", true}};
    OpenMenu();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // The end of the narration would fade the logo out on its way to freeform mode.
        SettingsManager::AutoSwitchToFreeform(false);
        Start("Narrated");
        if (c.backDuringTheLogo) {
            ASSERT_TRUE(Reach(LogoPlays));
            Frames(75);  // past the sphere's fade-in, when the universe goes away
            ASSERT_FALSE(UniverseShown());
            PressBack(2);
        }
        ASSERT_TRUE(Reach(LogoPlays));
        ASSERT_TRUE(Reach([] { return MenuController::MenuActive() && !PlayerController::FadeView; }));
        Frames(100);

        Start("Freeform");
        ASSERT_TRUE(Reach([] { return ScalerController::ScaleSource == Source::User; }));
        Frames(100);
        EXPECT_TRUE(ExperienceShown());
        EXPECT_TRUE(UniverseShown());
        EXPECT_FALSE(Logo().Visible());
        EXPECT_FALSE(Logo().IsAnimated());
        PressBack(2);
        ASSERT_TRUE(Reach([] { return MenuController::MenuActive() && !PlayerController::FadeView; }));
        Frames(60);
    }
    // And the logo plays again at clip 9 of a later narrated run.
    Start("Narrated");
    ASSERT_TRUE(Reach([] { return NarrationController::CurrentClipIndex() == 9; }));
    Frames(30);
    EXPECT_TRUE(Logo().IsAnimated());
    EXPECT_TRUE(Logo().Visible());
}

// ---- back pressed in every phase of both journeys ----

struct Moment {
    const char* name;
    bool narrated;
    bool laterRun;  // a freeform run has loaded the experience before this start
    bool (*reached)();
    float thenSeconds;
};

bool Clip(int index) {
    return NarrationController::CurrentClipIndex() == index && NarrationController::NarrationRunning();
}
bool NarrationOver() {
    return NarrationController::CurrentClipIndex() == 9 && !NarrationController::NarrationRunning();
}
bool InFreeform() {
    return ScalerController::ScaleSource == Source::User && PlayerController::SeesScale() &&
           !PlayerController::FadeView;
}
bool FadingToBlack() {
    return PlayerController::FadeView && !PlayerController::ViewFaded();
}

const Moment kMoments[] = {
    {"the loading clip", true, false, [] { return Clip(0); }, 0.8f},
    {"the loading clip of a later run", true, true, [] { return Clip(0); }, 0.8f},
    {"the fade to black", true, false, FadingToBlack, 0.3f},
    {"the clip in the black", true, false, [] { return Clip(1); }, 0.3f},
    {"the pause before the reveal", true, false,
     [] { return Clip(1) && NarrationController::CurrentClipFinished(); }, 0.2f},
    {"the white flash", true, false, [] { return Clip(2); }, 0.1f},
    {"a clip of the journey", true, false, [] { return Clip(5); }, 0.5f},
    {"the logo", true, false, [] { return Clip(9); }, 1.5f},
    {"the glide to one metre", true, false, NarrationOver, 2.5f},
    {"freeform after the narration", true, false, [] { return NarrationOver() && InFreeform(); }, 1},
    {"the wait before the first load", false, false, [] { return true; }, 1},
    {"the fade to black", false, false, FadingToBlack, 0.5f},
    {"the fade to black of a later run", false, true, FadingToBlack, 0.2f},
    {"freeform", false, false, InFreeform, 1.5f},
};

class BackInEveryPhaseTest : public ScalerDemoInitTest,
                             public ::testing::WithParamInterface<std::tuple<Moment, bool>> {
  protected:
    void ExpectAFreeformStartFromTheBeginning() {
        Start("Freeform");
        ASSERT_TRUE(Reach(InFreeform));
        Frames(60);
        EXPECT_EQ(Magnitude(), 0);
        EXPECT_EQ(BlackFade(), 0);
        EXPECT_TRUE(UniverseShown());
        EXPECT_FALSE(Logo().Visible());
    }
};

TEST_P(BackInEveryPhaseTest, LeavesTheMenuStillAndTheNextStartPlaysFromItsBeginning) {
    const auto& [moment, longPress] = GetParam();
    SCOPED_TRACE(std::string(moment.narrated ? "narrated: " : "freeform: ") + moment.name +
                 (longPress ? ", long press" : ", short press"));
    SettingsManager::AutoSwitchToFreeform(true);
    OpenMenu();
    if (moment.laterRun) {
        Start("Freeform");
        ASSERT_TRUE(Reach(InFreeform));
        PressBack(2);
        ASSERT_TRUE(Reach([] { return MenuController::MenuActive() && !PlayerController::FadeView; }));
        Frames(60);
    }
    Start(moment.narrated ? "Narrated" : "Freeform");
    ASSERT_TRUE(Reach(moment.reached)) << "the moment never came";
    Frames(static_cast<int>(moment.thenSeconds / testing::kFrame));

    // Back is heard once the experience scene is there; the long press belongs to the platform's menu.
    const bool returns = !longPress && ScalerController::Current() != nullptr;
    PressBack(longPress ? 50 : 2);
    const bool returned =
        Reach([] { return MenuController::MenuActive() && !PlayerController::FadeView; }, 3);
    EXPECT_EQ(returned, returns);
    if (!returned) {
        // The journey goes on as if nothing had happened, and a short press later brings the menu back.
        ASSERT_TRUE(Reach([this] { return ExperienceShown() && !PlayerController::FadeView; }));
        Frames(10);
        PressBack(2);
    }
    ExpectRestingInTheMenu();
    if (HasFailure()) return;
    if (moment.narrated)
        ExpectANarratedStartFromTheBeginning();
    else
        ExpectAFreeformStartFromTheBeginning();
}

INSTANTIATE_TEST_SUITE_P(Moments, BackInEveryPhaseTest,
                         ::testing::Combine(::testing::ValuesIn(kMoments), ::testing::Bool()),
                         [](const auto& info) {
                             std::string name =
                                 std::string(std::get<0>(info.param).narrated ? "Narrated_" : "Freeform_") +
                                 std::get<0>(info.param).name +
                                 (std::get<1>(info.param) ? "_long" : "_short");
                             for (char& c : name)
                                 if (!std::isalnum(static_cast<unsigned char>(c))) c = '_';
                             return name;
                         });

}  // namespace
}  // namespace app
