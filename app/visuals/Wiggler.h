#pragma once
// Turns its node back and forth around its authored orientation with smooth noise. The noise is sampled
// on every fourth frame only, and the frames in between step from the previous sample towards the latest
// with weights 0, 0.25, 0.5 and 0.75, reaching a sample just as the next one is taken. Wigglers started
// one after another take successive values of a shared counter, so their sampling frames spread over the
// four phases instead of all landing on the same frame.
//
// Between samples the angles move by equal steps, so the sines and cosines of the half angles are
// advanced by angle addition: the trigonometry runs on sampling frames only. The three noise rows are
// fixed when the wiggler starts, and what depends on them alone is worked out then.
#include <array>
#include <cstdint>
#include <optional>

#include "engine/core/Component.h"
#include "engine/core/FieldVisitor.h"
#include "engine/core/PerlinNoise.h"
#include "engine/core/SlabPool.h"
#include "engine/core/Types.h"

namespace app {

// Pooled: thousands of wigglers tick every frame, and from a slab they lie one after another in the order
// the tick loop visits them.
class Wiggler : public engine::Component, public engine::PooledAllocation<Wiggler> {
  public:
    static constexpr int32_t SAMPLE_FREQUENCY = 4;

    void Fields(engine::FieldVisitor& v) override;
    void OnStart() override;
    void OnTick() override;

  private:
    friend void ResetSharedState();

    // 2 × noise − 1 along one of the axes' noise rows: about −1..1. The three rows share one x.
    static float RemappedPerlinNoise(const engine::PerlinNoiseRow& row, const engine::PerlinNoiseColumn& x);
    // From this frame on the angles start at `degrees` and move by `stepDegrees` each frame.
    void StartSegment(engine::Vec3 degrees, engine::Vec3 stepDegrees);
    void StepSegment();

    static inline std::optional<std::array<float, SAMPLE_FREQUENCY>> lerpWeights;
    static inline int32_t offsetInit = 0;

    // What the frames between samples read and write comes first, next to the component's own fields, so
    // that those frames touch as little of a wiggler as they can: thousands of them tick every frame.
    int32_t frameProgress = 0;
    // Sines and cosines of half the current angles and of half the step between frames.
    engine::Vec3 sinHalf{0, 0, 0};
    engine::Vec3 cosHalf{1, 1, 1};
    engine::Vec3 sinHalfStep{0, 0, 0};
    engine::Vec3 cosHalfStep{1, 1, 1};

  public:
    engine::Vec3 AngleExtents{0, 0, 0};  // largest deviation about x, y and z, degrees
    float XYZ_Separation = 0;            // distance between the noise rows of the three axes
    float Seed = 0;                      // noise row of the y axis
    float Offset = 0;                    // noise position at time 0
    float Speed = 0;                     // noise units per second

  private:
    engine::Vec3 origPos{0, 0, 0};
    engine::Vec3 fromNoisevals{0, 0, 0};
    engine::Vec3 toNoisevals{0, 0, 0};
    // The noise rows of x, y and z: Seed − XYZ_Separation, Seed and Seed + XYZ_Separation.
    std::array<engine::PerlinNoiseRow, 3> rows;
};

}  // namespace app
