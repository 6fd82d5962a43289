#include "engine/core/Random.h"

#include <algorithm>
#include <cmath>
#include <random>

namespace engine {

namespace {

// xoshiro128**: four words of state, fast, and well distributed in every output bit.
struct Xoshiro128 {
    uint32_t s[4];

    static uint32_t Rotl(uint32_t x, int k) { return (x << k) | (x >> (32 - k)); }

    uint32_t Next() {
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

    // Spreads one 32-bit seed over the whole state with splitmix32 steps, so nearby seeds give unrelated
    // sequences and the state is never all zero.
    void Seed(uint32_t seed) {
        for (uint32_t& word : s) {
            seed += 0x9e3779b9u;
            uint32_t z = seed;
            z = (z ^ (z >> 16)) * 0x85ebca6bu;
            z = (z ^ (z >> 13)) * 0xc2b2ae35u;
            word = z ^ (z >> 16);
        }
    }
};

Xoshiro128& Generator() {
    static Xoshiro128 generator = [] {
        Xoshiro128 g;
        g.Seed(std::random_device{}());
        return g;
    }();
    return generator;
}

// Uniform in [0, n) without modulo bias (multiply-shift with rejection of the short end).
uint32_t Below(uint32_t n) {
    uint64_t m = uint64_t{Generator().Next()} * n;
    if (static_cast<uint32_t>(m) < n) {
        const uint32_t threshold = (0u - n) % n;
        while (static_cast<uint32_t>(m) < threshold)
            m = uint64_t{Generator().Next()} * n;
    }
    return static_cast<uint32_t>(m >> 32);
}

// Uniform in -1..1.
float Signed() {
    return 2.0f * Random::Value() - 1.0f;
}

}  // namespace

void Random::Seed(uint32_t seed) {
    Generator().Seed(seed);
}

float Random::Value() {
    // 24 bits fill a float's mantissa exactly, and dividing by 2^24 − 1 reaches 1 itself.
    return static_cast<float>(Generator().Next() >> 8) / 16777215.0f;
}

float Random::Range(float min, float max) {
    // Rounding in min + (max − min)·v can land a hair outside the bounds; the clamp keeps the range closed.
    const float v = min + (max - min) * Value();
    return std::clamp(v, std::min(min, max), std::max(min, max));
}

int Random::Range(int min, int max) {
    const int64_t span = int64_t{max} - min;
    if (span >= 0) return static_cast<int>(min + int64_t{Below(static_cast<uint32_t>(span))});
    return static_cast<int>(min - int64_t{Below(static_cast<uint32_t>(-span))});
}

Vec3 Random::InsideUnitSphere() {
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

Vec3 Random::OnUnitSphere() {
    for (;;) {
        const Vec3 p = InsideUnitSphere();
        const float lengthSquared = glm::dot(p, p);
        if (lengthSquared > 1e-12f) return p / std::sqrt(lengthSquared);
    }
}

Vec2 Random::InsideUnitCircle() {
    for (;;) {
        const float x = Signed();
        const float y = Signed();
        const Vec2 p(x, y);
        if (glm::dot(p, p) <= 1.0f) return p;
    }
}

}  // namespace engine
