#include "app/flow/MusicDucker.h"

#include <algorithm>
#include <cmath>

#include "engine/audio/AudioSource.h"
#include "engine/core/Time.h"

namespace app {

void MusicDucker::Fields(engine::FieldVisitor& v) {
    v("Voice", Voice);
    v("Music", Music);
    v("VolumeParameter", VolumeParameter);
    v("DuckDecibels", DuckDecibels);
    v("RampSeconds", RampSeconds);
}

void MusicDucker::OnCreate() {
    if (Music.mixer) parameter = Music.mixer->FindParameter(VolumeParameter);
}

void MusicDucker::OnTick() {
    if (parameter < 0) return;
    const float target = Speaking() ? DuckDecibels : 0.0f;
    if (level == target) return;
    const float step = std::abs(DuckDecibels) / std::max(RampSeconds, 0.001f) * engine::Time::DeltaTime();
    level = level < target ? std::min(level + step, target) : std::max(level - step, target);
    Music.mixer->SetFloat(parameter, level);
}

bool MusicDucker::Speaking() const {
    return Voice && Voice->IsPlaying() && Voice->volume > 0;
}

}  // namespace app
