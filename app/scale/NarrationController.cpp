#include "app/scale/NarrationController.h"

#include <algorithm>

#include "app/player/SettingsManager.h"
#include "app/scale/NarrationSmoothing.h"
#include "engine/audio/AudioClip.h"
#include "engine/audio/AudioSource.h"
#include "engine/core/MathUtil.h"
#include "engine/core/Time.h"

namespace app {

namespace {
// In music-only mode the two clips before the journey shrink to their ends, so the silent wait stays short.
constexpr float kMusicOnlyLeadInSeconds = 4;
constexpr int32_t kLastLeadInClip = 1;
}  // namespace

float NarrationController::CurrentClipProgress() {
    return current->AudioProgress();
}

bool NarrationController::CurrentClipFinished() {
    return !current->audio->IsPlaying();
}

int32_t NarrationController::CurrentClipIndex() {
    return current->narrationClip;
}

float NarrationController::CurrentClipSeconds() {
    return current->audio->Time();
}

const std::vector<NarrationController::Mark>& NarrationController::CurrentMarks() {
    static const std::vector<Mark> none;
    const auto clip = static_cast<size_t>(current->narrationClip);
    return clip < current->ClipMarks.size() ? current->ClipMarks[clip] : none;
}

size_t NarrationController::MostMarksInAClip() {
    size_t most = 0;
    if (current)
        for (const auto& marks : current->ClipMarks)
            most = std::max(most, marks.size());
    return most;
}

void NarrationController::StartNarration() {
    narrationRunning = true;
    current->StartNarrationClip(0);
    BlockNext = true;
}

void NarrationController::PlayNextClip() {
    const int32_t next = CurrentClipIndex() + 1;
    if (next != static_cast<int32_t>(current->NarrationClips.size()))
        current->StartNarrationClip(next);
    else
        narrationRunning = false;
}

void NarrationController::Stop() {
    narrationRunning = false;
    current->audio->Stop();
}

void NarrationController::Fields(engine::FieldVisitor& v) {
    v("NarrationClips", NarrationClips);
    v("FromToEndPause", FromToEndPause);
    v("RemapCurves", RemapCurves);
}

void NarrationController::OnCreate() {
    current = this;
    audio = GetComponent<engine::AudioSource>();
    defaultVolume = audio->volume;
}

void NarrationController::OnTick() {
    if (!narrationRunning) return;
    const float dt = engine::Time::DeltaTime();
    // While a clip is silent after its end the target holds its last value.
    if (CurrentClipFinished())
        pauseProgress += dt;
    else
        targetScale = engine::SmoothStep(scaleFrom, scaleTo, remapCurve->Evaluate(AudioProgress()));
    currentScale =
        engine::SmoothDamp(currentScale, targetScale, scaleChangeVelocity, kNarrationSmoothSeconds, dt);
    if (pauseProgress > pauseDuration && !BlockNext) PlayNextClip();
}

float NarrationController::AudioProgress() const {
    return audio->Time() / audio->clip->Length();
}

void NarrationController::StartNarrationClip(int32_t index) {
    const auto slot = static_cast<size_t>(index);
    audio->Stop();
    scaleFrom = FromToEndPause[slot].x;
    scaleTo = FromToEndPause[slot].y;
    pauseDuration = FromToEndPause[slot].z;
    remapCurve = &RemapCurves[slot];
    audio->clip = NarrationClips[slot];

    const bool musicOnly = SettingsManager::MusicOnly();
    audio->volume = musicOnly ? 0.0f : defaultVolume;
    audio->Play();
    // Judged by the clip being started, so that every music-only run is shortened alike.
    if (musicOnly && index <= kLastLeadInClip)
        audio->SetTime(audio->clip->Length() - kMusicOnlyLeadInSeconds);

    pauseProgress = 0;
    narrationClip = index;
}

}  // namespace app
