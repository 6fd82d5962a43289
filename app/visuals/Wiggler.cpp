#include "app/visuals/Wiggler.h"

#include "engine/core/Node.h"
#include "engine/core/PerlinNoise.h"
#include "engine/core/Time.h"

namespace app {

void Wiggler::Fields(engine::FieldVisitor& v) {
    v("AngleExtents", AngleExtents);
    v("XYZ_Separation", XYZ_Separation);
    v("Seed", Seed);
    v("Offset", Offset);
    v("Speed", Speed);
}

float Wiggler::RemappedPerlinNoise(float x, float y) {
    return 2 * engine::PerlinNoise(x, y) - 1;
}

void Wiggler::OnStart() {
    if (!lerpWeights) {
        lerpWeights.emplace();
        for (int32_t i = 0; i < SAMPLE_FREQUENCY; ++i)
            (*lerpWeights)[static_cast<size_t>(i)] = static_cast<float>(i) * 0.25f;
    }
    const int32_t n = offsetInit++;
    origPos = GetNode().LocalEulerAngles();
    frameProgress = (n + 1) % SAMPLE_FREQUENCY;
}

void Wiggler::OnTick() {
    if (++frameProgress >= SAMPLE_FREQUENCY) {
        frameProgress = 0;
        fromNoisevals = toNoisevals;
        const float t = Offset + engine::Time::SinceStart() * Speed;
        toNoisevals = {RemappedPerlinNoise(t, Seed - XYZ_Separation) * AngleExtents.x,
                       RemappedPerlinNoise(t, Seed) * AngleExtents.y,
                       RemappedPerlinNoise(t, Seed + XYZ_Separation) * AngleExtents.z};
    }
    const float weight = (*lerpWeights)[static_cast<size_t>(frameProgress)];
    GetNode().SetLocalEulerAngles(origPos + fromNoisevals + (toNoisevals - fromNoisevals) * weight);
}

}  // namespace app
