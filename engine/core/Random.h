#pragma once
// The engine's one shared pseudo-random source. It starts from an unpredictable seed; only the program's
// --seed option and tests call Seed, after which every draw sequence repeats exactly on any compiler.
//
// The draws are defined here, inline, because the cloud generators take about ten of them per billboard:
// as calls into another file with a guarded generator they cost a third of a cloud's build time.
#include <algorithm>
#include <cmath>
#include <cstdint>

#include "engine/core/Types.h"

namespace engine {

class Random {
  public:
    static void Seed(uint32_t seed);

    // Uniform in 0..1, both ends included.
    static float Value() {
        // 24 bits fill a float's mantissa exactly, and dividing by 2^24 − 1 reaches 1 itself.
        return static_cast<float>(Next() >> 8) / 16777215.0f;
    }
    // Uniform in min..max, both ends included; min when the bounds are equal.
    static float Range(float min, float max) {
        // Rounding in min + (max − min)·v can land a hair outside the bounds; the clamp keeps the range closed.
        const float v = min + (max - min) * Value();
        return std::clamp(v, std::min(min, max), std::max(min, max));
    }
    // Uniform integer in [min, max); min when the bounds are equal, and in (max, min] when max < min.
    static int Range(int min, int max) {
        const int64_t span = int64_t{max} - min;
        if (span >= 0) return static_cast<int>(min + int64_t{Below(static_cast<uint32_t>(span))});
        return static_cast<int>(min - int64_t{Below(static_cast<uint32_t>(-span))});
    }

    // One raw 32-bit word, for a caller that cuts several coarse values out of a single draw.
    static uint32_t Bits() { return Next(); }

    static Vec3 InsideUnitSphere() {
        // Rejection from the enclosing cube needs no trigonometry, so results match across math libraries.
        // The draws are separate statements: argument evaluation order differs between compilers.
        for (;;) {
            const float x = Signed();
            const float y = Signed();
            const float z = Signed();
            const Vec3 p(x, y, z);
            if (glm::dot(p, p) <= 1.0f) return p;
        }
    }
    static Vec3 OnUnitSphere() {
        for (;;) {
            const Vec3 p = InsideUnitSphere();
            const float lengthSquared = glm::dot(p, p);
            if (lengthSquared > 1e-12f) return p / std::sqrt(lengthSquared);
        }
    }
    static Vec2 InsideUnitCircle() {
        for (;;) {
            const float x = Signed();
            const float y = Signed();
            const Vec2 p(x, y);
            if (glm::dot(p, p) <= 1.0f) return p;
        }
    }

  private:
    // xoshiro128**: four words of state, fast, and well distributed in every output bit. The state is a
    // plain object (no guard on each draw); Random.cpp gives it its unpredictable start.
    struct State {
        uint32_t s[4];
    };
    static State state;

    static uint32_t Rotl(uint32_t x, int k) { return (x << k) | (x >> (32 - k)); }
    static uint32_t Next() {
        uint32_t* s = state.s;
        const uint32_t result = Rotl(s[1] * 5, 7) * 9;
        const uint32_t t = s[1] << 9;
        s[2] ^= s[0];
        s[3] ^= s[1];
        s[1] ^= s[2];
        s[0] ^= s[3];
        s[2] ^= t;
        s[3] = Rotl(s[3], 11);
        return result;
    }
    // Uniform in [0, n) without modulo bias (multiply-shift with rejection of the short end).
    static uint32_t Below(uint32_t n) {
        uint64_t m = uint64_t{Next()} * n;
        if (static_cast<uint32_t>(m) < n) {
            const uint32_t threshold = (0u - n) % n;
            while (static_cast<uint32_t>(m) < threshold)
                m = uint64_t{Next()} * n;
        }
        return static_cast<uint32_t>(m >> 32);
    }
    // Uniform in -1..1.
    static float Signed() { return 2.0f * Value() - 1.0f; }
};

}  // namespace engine
