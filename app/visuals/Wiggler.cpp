#include "app/visuals/Wiggler.h"

#include <cmath>

#include "engine/core/MathUtil.h"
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

float Wiggler::RemappedPerlinNoise(const engine::PerlinNoiseRow& row, const engine::PerlinNoiseColumn& x) {
    return 2 * row(x) - 1;
}

void Wiggler::OnStart() {
    if (!lerpWeights) {
        lerpWeights.emplace();
        for (int32_t i = 0; i < SAMPLE_FREQUENCY; ++i)
            (*lerpWeights)[static_cast<size_t>(i)] = static_cast<float>(i) * 0.25f;
    }
    const int32_t n = offsetInit++;
    origPos = GetNode().LocalEulerAngles();
    rows = {engine::PerlinNoiseRow(Seed - XYZ_Separation), engine::PerlinNoiseRow(Seed),
            engine::PerlinNoiseRow(Seed + XYZ_Separation)};
    frameProgress = (n + 1) % SAMPLE_FREQUENCY;
    // Both samples are zero until the first is taken: the node keeps its authored angles.
    StartSegment(origPos, engine::Vec3(0));
}

namespace {

// The sine and cosine of half a step between frames. A step is a quarter of the way from one noise sample
// to the next, and the samples change slowly, so the angle is nearly always small: below an eighth of a
// turn the series up to x⁹ and x¹⁰ are exact to the float; a wider step goes to the library.
engine::SinCosPair SmallAngleSinCos(float x) {
    constexpr float kEighthTurn = 0.7853982f;
    if (!(std::abs(x) <= kEighthTurn)) return {std::sin(x), std::cos(x)};
    const float x2 = x * x;
    // Taylor coefficients 1/n! with alternating signs.
    const float sin =
        x * (1 + x2 * (-1.0f / 6 + x2 * (1.0f / 120 + x2 * (-1.0f / 5040 + x2 * (1.0f / 362880)))));
    const float cos =
        1 +
        x2 * (-0.5f + x2 * (1.0f / 24 + x2 * (-1.0f / 720 + x2 * (1.0f / 40320 - x2 * (1.0f / 3628800)))));
    return {sin, cos};
}

}  // namespace

void Wiggler::StartSegment(engine::Vec3 degrees, engine::Vec3 stepDegrees) {
    const engine::Vec3 half = glm::radians(degrees) * 0.5f;
    const engine::Vec3 halfStep = glm::radians(stepDegrees) * 0.5f;
    sinHalf = glm::sin(half);
    cosHalf = glm::cos(half);
    for (int axis = 0; axis < 3; ++axis) {
        const engine::SinCosPair step = SmallAngleSinCos(halfStep[axis]);
        sinHalfStep[axis] = step.sin;
        cosHalfStep[axis] = step.cos;
    }
}

// Inline: it runs on three frames of every four.
inline void Wiggler::StepSegment() {
    const engine::Vec3 s = sinHalf * cosHalfStep + cosHalf * sinHalfStep;
    cosHalf = cosHalf * cosHalfStep - sinHalf * sinHalfStep;
    sinHalf = s;
}

void Wiggler::OnTick() {
    if (++frameProgress >= SAMPLE_FREQUENCY) {
        frameProgress = 0;
        fromNoisevals = toNoisevals;
        const engine::PerlinNoiseColumn t(Offset + engine::Time::SinceStart() * Speed);
        toNoisevals = {RemappedPerlinNoise(rows[0], t) * AngleExtents.x,
                       RemappedPerlinNoise(rows[1], t) * AngleExtents.y,
                       RemappedPerlinNoise(rows[2], t) * AngleExtents.z};
        // Weight 0 now, then each frame another lerp weight's worth of the way to the latest sample.
        const float step = (*lerpWeights)[1];
        StartSegment(origPos + fromNoisevals, (toNoisevals - fromNoisevals) * step);
    } else {
        StepSegment();
    }
    GetNode().SetLocalRotation(engine::QuatFromHalfAngles(sinHalf, cosHalf));
}

}  // namespace app
