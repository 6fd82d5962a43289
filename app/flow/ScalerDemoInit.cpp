#include "app/flow/ScalerDemoInit.h"

#include <iostream>

#include "app/player/MenuController.h"
#include "app/player/PlayerController.h"
#include "app/player/SettingsManager.h"
#include "app/scale/NarrationController.h"
#include "app/scale/ScaleDemoSetup.h"
#include "app/scale/ScalerController.h"
#include "engine/audio/AudioListener.h"
#include "engine/audio/AudioSource.h"
#include "engine/core/ContentError.h"
#include "engine/core/MathUtil.h"
#include "engine/core/Random.h"
#include "engine/core/SceneManager.h"
#include "engine/core/Time.h"
#include "engine/core/World.h"
#include "engine/headset/Headset.h"
#include "engine/render/RenderLists.h"

namespace app {

namespace {
constexpr const char* kExperienceScene = "Scale";
// A load held back from activation stops at this progress.
constexpr float kLoadReadyPoint = 0.9f;
constexpr float kMenuMusicVolume = 0.5f;
constexpr float kMenuMusicStartSeconds = 2;
constexpr float kFirstLoadWaitSeconds = 2;
constexpr float kNarratedMusicFadeSeconds = 2;
constexpr float kReturnMusicFadeSeconds = 0.1f;
constexpr float kRevealDelaySeconds = 0.5f;
// How long freeform's reveal waits, beyond its delay, for the renderer to make what it makes ahead.
constexpr float kPreparationWaitLimitSeconds = 3;

using Source = ScalerController::ControlSource;

// Tests the condition at once and then at the end of every frame until it holds.
template <class Condition>
engine::Task Until(Condition done) {
    while (!done())
        co_await engine::EndOfFrame{};
}

void RecenterIfDisplay() {
    if (engine::Headset::DisplayPresent()) engine::Headset::Recenter();
}
}  // namespace

void ScalerDemoInit::StartDemo(bool narrative) {
    current->StartTask(current->SwitchToDemo(narrative));
}

void ScalerDemoInit::ReturnToMenu() {
    if (!current) {
        OpenMenuScene();
        return;
    }
    if (returningToMenu || MenuController::MenuActive()) return;
    current->StartTask(current->SwitchToMenu());
}

void ScalerDemoInit::FadeInBackgroundMusic(bool fadeoff, float time) {
    current->StartTask(current->FadeBackgroundMusic(fadeoff, time));
}

void ScalerDemoInit::Fields(engine::FieldVisitor& v) {
    v.Required("BackgroundMusic", BackgroundMusic);
    v.Required("NarrationMusic", NarrationMusic);
}

void ScalerDemoInit::OnCreate() {
    current = this;
    initPresent = true;
    menuSceneRequested = false;
    AdoptLoadedExperience();
}

// The experience scene started on its own has its menu loaded beside it on the first back press; the
// menu then finds the journey already there and reuses it as a later start would.
void ScalerDemoInit::AdoptLoadedExperience() {
    ScaleDemoSetup* setup = GetWorld().FindFirst<ScaleDemoSetup>();
    if (!setup) return;
    scaleDemoSetup = setup;
    scalerController = GetWorld().FindFirst<ScalerController>();
    demoIsLoaded = loadIsPrepared = canActivateDemoScene = loadStarted = true;
    ScalerController::ScaleSource = Source::Code;
}

void ScalerDemoInit::OpenMenuScene() {
    if (menuSceneRequested) return;
    menuSceneRequested = true;
    engine::SceneManager& scenes = engine::SceneManager::Current();
    // The menu scene comes directly after the boot scene in build order.
    constexpr int kMenuBuildIndex = 1;
    const auto& order = scenes.BuildOrder();
    if (order.size() <= kMenuBuildIndex || order[kMenuBuildIndex] == kExperienceScene) {
        std::cerr << "tenfold: back: there is no menu scene to return to (the build order has none after the "
                     "boot scene); the journey goes on\n";
        return;
    }
    ScalerController::ScaleSource = Source::Code;
    scenes.LoadAsync(kMenuBuildIndex, engine::LoadMode::Additive);
}

void ScalerDemoInit::OnStart() {
    RecenterIfDisplay();
    engine::Headset::SetCpuLevel(1);
    engine::Headset::SetGpuLevel(2);
    engine::Headset::SetRenderScale(0.75f);
    PlayerController::SeeScale(false);
    StartTask(FadeBackgroundMusic(false, kMenuMusicStartSeconds));
}

engine::Task ScalerDemoInit::FadeBackgroundMusic(bool fadeoff, float time) {
    // A second fade queues behind a running one instead of fighting it.
    while (fadingMusicInProgress)
        co_await engine::NextFixedStep{};
    fadingMusicInProgress = true;

    const float from = BackgroundMusic->volume;
    if (from == 0 && !fadeoff && !BackgroundMusic->IsPlaying()) BackgroundMusic->Play();
    const float target = fadeoff ? 0.0f : kMenuMusicVolume;
    for (float f = 0; f < 1; f += engine::Time::DeltaTime() / time) {
        BackgroundMusic->volume = engine::Lerp(from, target, f);
        co_await engine::NextFixedStep{};
    }
    BackgroundMusic->volume = target;
    if (fadeoff) BackgroundMusic->Stop();
    fadingMusicInProgress = false;
}

engine::Task ScalerDemoInit::SwitchToDemo(bool narrative) {
    const uint32_t run = ++switchRun;
    switchingToDemo = true;
    MenuController::LoadingProgress = 0;
    const bool musicOnly = SettingsManager::MusicOnly();
    if ((!narrative || musicOnly) && !demoIsLoaded) co_await engine::WaitSeconds{kFirstLoadWaitSeconds};
    if (Overtaken(run)) co_return;
    BeginLoading(narrative, musicOnly);

    if (narrative) co_await UntilOrOvertaken(run, [] { return NarrationController::CurrentClipFinished(); });
    co_await UntilOrOvertaken(run, [this] { return loadIsPrepared; });
    if (Overtaken(run)) co_return;
    PlayerController::FadeView = true;
    if (narrative) StartTask(FadeBackgroundMusic(true, kNarratedMusicFadeSeconds));
    co_await UntilOrOvertaken(run, [] { return PlayerController::ViewFaded(); });
    if (Overtaken(run)) co_return;
    if (narrative) NarrationController::PlayNextClip();
    co_await engine::EndOfFrame{};

    // The view is black: the loaded scene may appear now.
    canActivateDemoScene = true;
    co_await UntilOrOvertaken(run, [this] { return demoIsLoaded; });
    if (Overtaken(run)) co_return;
    EnterDemo(narrative);
    co_await engine::EndOfFrame{};
    if (Overtaken(run)) co_return;
    RecenterIfDisplay();

    if (!narrative) {
        // The arrangement makes the objects, their labels and their own materials; the frames behind the
        // black view after it give the renderer time to make their GPU copies and layouts, so that the
        // revealed frames make nothing. A slower device takes more frames for it.
        co_await UntilOrOvertaken(run, [this] { return scaleDemoSetup->IsArranged(); });
        co_await engine::WaitSeconds{kRevealDelaySeconds};
        const double limit = engine::Time::SinceStartPrecise() + kPreparationWaitLimitSeconds;
        co_await UntilOrOvertaken(run, [limit] {
            return !engine::RenderLists::Current().preparingAhead || engine::Time::SinceStartPrecise() > limit;
        });
        if (Overtaken(run)) co_return;
        RevealFreeform();
        co_return;
    }
    co_await UntilOrOvertaken(run, [] { return NarrationController::CurrentClipFinished(); });
    if (Overtaken(run)) co_return;
    co_await engine::WaitSeconds{kRevealDelaySeconds};
    if (Overtaken(run)) co_return;
    RevealNarration();
}

// Tests at once, then at the end of every frame; a return to the menu ends the wait as well.
template <class Condition>
engine::Task ScalerDemoInit::UntilOrOvertaken(uint32_t run, Condition done) {
    while (!Overtaken(run) && !done())
        co_await engine::EndOfFrame{};
}

void ScalerDemoInit::BeginLoading(bool narrative, bool musicOnly) {
    if (narrative) {
        NarrationController::StartNarration();
        NarrationController::BlockNext = true;
    }
    // A silent loading narration says nothing about the load, so then the bar shows the load itself.
    loadingProgressDirect = !narrative || musicOnly;
    if (!loadingProgressDirect) StartTask(LoadingNarration(switchRun));
    // A load already under way (a switch overtaken before the scene appeared) goes on serving this switch.
    if (!loadStarted) StartTask(LoadDemo());
}

void ScalerDemoInit::EnterDemo(bool narrative) {
    scaleDemoSetup->Setup();
    // Whatever an earlier run left behind, every start shows the universe without the closing logo.
    if (ScalerController* scaler = ScalerController::Current()) scaler->PrepareForStart();
    MenuController::Deactivate();
    if (narrative) {
        ScalerController::ScaleSource = Source::Narration;
    } else {
        ScalerController::ScaleSource = Source::User;
        ScalerController::Current()->ScaleMagnitude = 0;
    }
}

void ScalerDemoInit::RevealFreeform() {
    PlayerController::SeeScale(true);
    PlayerController::FadeView = false;
    switchingToDemo = false;
}

void ScalerDemoInit::RevealNarration() {
    NarrationMusic->Play();
    NarrationController::PlayNextClip();
    // From here on the narration moves on by itself.
    NarrationController::BlockNext = false;
    PlayerController::WhiteBurst();
    PlayerController::SeeScale(true);
    PlayerController::FadeView = false;
    switchingToDemo = false;
}

engine::Task ScalerDemoInit::LoadingNarration(uint32_t run) {
    // The bar follows the loading narration and never moves back.
    while (NarrationController::CurrentClipIndex() == 0 && !Overtaken(run)) {
        if (MenuController::LoadingProgress < NarrationController::CurrentClipProgress())
            MenuController::LoadingProgress = NarrationController::CurrentClipProgress();
        co_await engine::WaitSeconds{engine::Random::Range(0.01f, 0.1f)};
    }
}

engine::Task ScalerDemoInit::LoadDemo() {
    loadStarted = true;
    engine::World& world = GetWorld();
    const auto load = world.Scenes().LoadAsync(kExperienceScene, engine::LoadMode::Additive);
    load->allowSceneActivation = false;
    while (load->Progress() < kLoadReadyPoint) {
        co_await engine::EndOfFrame{};
        if (loadingProgressDirect) MenuController::LoadingProgress = load->Progress() / kLoadReadyPoint;
    }
    loadIsPrepared = true;
    co_await Until([this] { return canActivateDemoScene; });

    load->allowSceneActivation = true;
    co_await load;
    scaleDemoSetup = world.FindFirst<ScaleDemoSetup>();
    scalerController = world.FindFirst<ScalerController>();
    if (!scaleDemoSetup || !scalerController)
        throw engine::ContentError(std::string("scenes/") + kExperienceScene + ".json", "/nodes",
                                   "the experience scene needs a ScaleDemoSetup and a ScalerController");
    demoIsLoaded = true;
}

engine::Task ScalerDemoInit::SwitchToMenu() {
    // Sound and view go out together over one second. A switch to the journey still under way stops here,
    // and so does the glide at the end of a narration: in the menu the scale stays where it is.
    ++switchRun;
    switchingToDemo = false;
    ScalerController::ScaleSource = Source::Code;
    if (ScalerController* scaler = ScalerController::Current()) scaler->StopEndOfNarration();
    returningToMenu = true;
    PlayerController::FadeView = true;
    engine::AudioListener::SetVolume(1);
    co_await RampListenerVolume(false);

    // Everything is black and silent: put the menu back.
    engine::AudioListener::SetVolume(0);
    NarrationController::Stop();
    FadeInBackgroundMusic(false, kReturnMusicFadeSeconds);
    NarrationMusic->Stop();
    MenuController::ReActivate();
    PlayerController::SeeScale(false);
    PlayerController::FadeView = false;

    // View and sound come back together.
    engine::AudioListener::SetVolume(0);
    co_await RampListenerVolume(true);
    engine::AudioListener::SetVolume(1);
    returningToMenu = false;
}

engine::Task ScalerDemoInit::RampListenerVolume(bool up) {
    for (float f = 0;;) {
        co_await engine::EndOfFrame{};
        f += engine::Time::DeltaTime();
        if (f >= 1) break;
        engine::AudioListener::SetVolume(up ? f : 1 - f);
    }
}

}  // namespace app
