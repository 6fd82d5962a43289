#pragma once
// The engine's one shared pseudo-random source. It starts from an unpredictable seed; only the program's
// --seed option and tests call Seed, after which every draw sequence repeats exactly on any compiler.
#include <cstdint>

#include "engine/core/Types.h"

namespace engine {

class Random {
  public:
    static void Seed(uint32_t seed);

    // Uniform in 0..1, both ends included.
    static float Value();
    // Uniform in min..max, both ends included; min when the bounds are equal.
    static float Range(float min, float max);
    // Uniform integer in [min, max); min when the bounds are equal, and in (max, min] when max < min.
    static int Range(int min, int max);

    static Vec3 InsideUnitSphere();
    static Vec3 OnUnitSphere();
    static Vec2 InsideUnitCircle();
};

}  // namespace engine
