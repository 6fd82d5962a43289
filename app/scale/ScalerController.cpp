#include "app/scale/ScalerController.h"

#include <algorithm>
#include <cmath>

#include "app/flow/LogoAnimation.h"
#include "app/flow/ScalerDemoInit.h"
#include "app/player/MenuController.h"
#include "app/player/SettingsManager.h"
#include "app/scale/NarrationController.h"
#include "app/scale/ScrollTutorial.h"
#include "engine/audio/AudioSource.h"
#include "engine/core/Assets.h"
#include "engine/core/ContentError.h"
#include "engine/core/HSBColor.h"
#include "engine/core/MathUtil.h"
#include "engine/core/Time.h"
#include "engine/render/Material.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/PropertyId.h"

namespace app {

namespace {
const engine::PropertyId kFadeEnd{"_FadeEnd"};
const engine::PropertyId kFadeStart{"_FadeStart"};

// Clips of the narration that carry a visual cue.
constexpr int32_t kParticlesOpenClip = 7;
constexpr int32_t kParticlesCloseClip = 8;
constexpr int32_t kLogoClip = 9;
// A particle fade band this far out leaves the particles unfaded.
constexpr float kNoParticleFade = 10000;

constexpr float kUserMinMagnitude = -20;
constexpr float kUserMaxMagnitude = 27.5f;
constexpr float kDragMagnitudePerPixel = 0.01f;
// How far the scale moves between two feedback sounds.
constexpr float kSoundStep = 0.1f;
// A short press of the back key, in units of the menu's long press.
constexpr float kShortBackPress = 0.5f;

constexpr float kFreeformGlideSeconds = 6;
constexpr float kTintTurnsPerSecond = 0.03125f;  // once round the colour wheel every 32 seconds
}  // namespace

float ScalerController::Scale() const {
    return std::pow(10.0f, ScaleMagnitude);
}

void ScalerController::PrepareForStart() {
    StopEndOfNarration();
    LogoAnim->Hide();
}

void ScalerController::StopEndOfNarration() {
    StopAllTasks();
}

void ScalerController::Fields(engine::FieldVisitor& v) {
    v.Required("AbstractParticleRenderer", AbstractParticleRenderer);
    v.Required("LogoAnim", LogoAnim);
    v.Required("ScaleBlip", ScaleBlip);
    v.Required("ScaleTick", ScaleTick);
    v.Required("ScaleSoundGroup", ScaleSoundGroup);
    v("ScaleMagnitude", ScaleMagnitude);
    v("MagnitudeCutoff", MagnitudeCutoff);
}

void ScalerController::OnCreate() {
    current = this;
    verticalAxis = engine::Input::Axis("Vertical");
    scrollAxis = engine::Input::Axis("Mouse ScrollWheel");
    highpassParameter = ScaleSoundGroup.mixer->FindParameter("Highpass");
    lowpassParameter = ScaleSoundGroup.mixer->FindParameter("Lowpass");
    // Found now rather than at the first scroll, which would have nothing to set.
    if (highpassParameter < 0 || lowpassParameter < 0)
        throw engine::ContentError(
            engine::Assets::Current().PathOf(ScaleSoundGroup.mixer.get()), "/parameters",
            "the scale sounds need the exposed parameters \"Highpass\" and \"Lowpass\"");
    // The particles' own material and its fade slots are made now, so the narration's cues allocate nothing.
    if (AbstractParticleRenderer) {
        particles = AbstractParticleRenderer->Material();
        particles->SetFloat(kFadeEnd, particles->GetFloat(kFadeEnd));
        particles->SetFloat(kFadeStart, particles->GetFloat(kFadeStart));
    }
}

void ScalerController::OnTick() {
    ++frame;
    if (engine::Input::GetKeyUp(engine::Key::Escape) && MenuController::BackDownTime < kShortBackPress)
        ScalerDemoInit::ReturnToMenu();

    switch (ScaleSource) {
        case ControlSource::Narration:
            FollowNarration();
            break;
        case ControlSource::User:
            FollowUser(engine::Time::DeltaTime());
            break;
        case ControlSource::Code:
            break;
    }
    CycleTints();
}

void ScalerController::FollowNarration() {
    if (!NarrationController::NarrationRunning()) {
        // Leaving Narration first makes the end of the narration handled once.
        ScaleSource = ControlSource::Code;
        StartTask(SettingsManager::AutoSwitchToFreeform() ? SwitchToFreeform() : SwitchToMenu());
        return;
    }
    ScaleMagnitude = NarrationController::CurrentScale();
    PlayClipCues();
}

void ScalerController::PlayClipCues() {
    const int32_t clip = NarrationController::CurrentClipIndex();
    if (clip == kParticlesOpenClip) {
        particles->SetFloat(kFadeEnd, kNoParticleFade);
        particles->SetFloat(kFadeStart, kNoParticleFade);
    }
    if (clip == kParticlesCloseClip && !NarrationController::CurrentClipFinished()) {
        // The fade band closes in from 50 to 3 during the first half of the clip and stays there.
        const float p = std::clamp(NarrationController::CurrentClipProgress(), 0.0f, 1.0f);
        const float band = engine::SmoothStep(50, 3, 2 * p);
        particles->SetFloat(kFadeEnd, band);
        particles->SetFloat(kFadeStart, band - 2);
    }
    if (clip == kLogoClip && !LogoAnim->IsAnimated()) LogoAnim->Animate();
}

void ScalerController::FollowUser(float dt) {
    const float old = ScaleMagnitude;
    float m = old + engine::Input::GetAxis(verticalAxis) * dt;
    // The wheel gives a step per frame, not a rate.
    m += engine::Input::GetAxis(scrollAxis);

    const engine::Vec3 pointer(engine::Input::MousePosition(), 0);
    if (engine::Input::GetMouseButtonDown(0)) {
        lastMousePos = pointer;
    } else if (engine::Input::GetMouseButton(0)) {
        m += kDragMagnitudePerPixel * (pointer - lastMousePos).y;
        lastMousePos = pointer;
    }

    ScaleMagnitude = std::clamp(m, kUserMinMagnitude, kUserMaxMagnitude);
    const float change = old - ScaleMagnitude;
    // The sum keeps its sign, so going back and forth near the last sound stays quiet.
    scaleChangeAccumulate += change;
    if (std::abs(scaleChangeAccumulate) > kSoundStep) SoundChange(change);
}

void ScalerController::SoundChange(float change) {
    const float m = ScaleMagnitude;
    // The small end sounds thin, the large end muffled.
    engine::MixerAsset& mixer = *ScaleSoundGroup.mixer;
    mixer.SetFloat(highpassParameter, engine::Lerp(10, 10000, engine::InverseLerp(-2, -16, m)));
    mixer.SetFloat(lowpassParameter, engine::Lerp(8000, 700, engine::InverseLerp(2, 27.5f, m)));
    // This frame's change, not the sum: fast scrolling sounds higher.
    ScaleBlip->pitch = engine::Lerp(0.4f, 1, std::clamp(std::abs(change), 0.0f, 1.0f));
    ScaleBlip->Play();
    ScaleTick->Play();
    scaleChangeAccumulate = 0;
}

void ScalerController::CycleTints() {
    const float h = engine::Repeat(engine::Time::SinceStart() * kTintTurnsPerSecond, 1);
    tintColor = engine::HSBColor{h, 0.8f, 0.15f, 1}.ToColor();
    tintColorBright = engine::HSBColor{h, 0.8f, 0.4f, 1}.ToColor();
}

engine::Task ScalerController::SwitchToFreeform() {
    LogoAnim->FadeOut();
    ScalerDemoInit::FadeInBackgroundMusic(false, kFreeformGlideSeconds);
    co_await engine::WaitSeconds{1};

    // Glide back to one metre, then hand the scale to the viewer.
    const float from = ScaleMagnitude;
    float f = 0;
    ScaleMagnitude = engine::SmoothStep(from, 0, f);
    co_await engine::EndOfFrame{};
    for (f += engine::Time::DeltaTime() / kFreeformGlideSeconds; f < 1;
         f += engine::Time::DeltaTime() / kFreeformGlideSeconds) {
        ScaleMagnitude = engine::SmoothStep(from, 0, f);
        co_await engine::EndOfFrame{};
    }
    ScrollTutorial::Show = true;
    ScaleMagnitude = 0;
    ScaleSource = ControlSource::User;
}

engine::Task ScalerController::SwitchToMenu() {
    co_await engine::WaitSeconds{2};
    ScalerDemoInit::ReturnToMenu();
}

}  // namespace app
