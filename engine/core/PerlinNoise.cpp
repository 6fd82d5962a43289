#include "engine/core/PerlinNoise.h"

#include <cmath>
#include <cstdint>

namespace engine {

namespace {

constexpr float kPeriod = 65536.0f;
constexpr uint32_t kPeriodMask = 65535u;

// Eight unit gradients at 45-degree steps; with unit gradients the raw noise stays within ±√½.
constexpr float kDiagonal = 0.70710678f;
constexpr float kGradients[8][2] = {{1, 0},  {kDiagonal, kDiagonal},   {0, 1},  {-kDiagonal, kDiagonal},
                                    {-1, 0}, {-kDiagonal, -kDiagonal}, {0, -1}, {kDiagonal, -kDiagonal}};

uint32_t Mix(uint32_t h) {
    h ^= h >> 16;
    h *= 0x7feb352du;
    h ^= h >> 15;
    h *= 0x846ca68bu;
    h ^= h >> 16;
    return h;
}

// The gradient at lattice point (ix, iy) dotted with the offset (dx, dy) from that point.
float Corner(uint32_t ix, uint32_t iy, float dx, float dy) {
    const float* g = kGradients[Mix((ix & kPeriodMask) + Mix(iy & kPeriodMask)) & 7u];
    return g[0] * dx + g[1] * dy;
}

// Quintic fade: its first and second derivatives vanish at the lattice, so the noise has no creases.
float Fade(float t) {
    return t * t * t * (t * (t * 6 - 15) + 10);
}

float Mixf(float a, float b, float t) {
    return a + (b - a) * t;
}

// Whole-number part of v reduced to the period; fmod is exact, so this works for any finite v.
uint32_t Cell(float v) {
    const float cell = std::fmod(std::floor(v), kPeriod);
    return static_cast<uint32_t>(static_cast<int32_t>(cell)) & kPeriodMask;
}

}  // namespace

float PerlinNoise(float x, float y) {
    if (!std::isfinite(x) || !std::isfinite(y)) return 0.5f;
    const uint32_t ix = Cell(x);
    const uint32_t iy = Cell(y);
    const float fx = x - std::floor(x);
    const float fy = y - std::floor(y);
    const float bottom = Mixf(Corner(ix, iy, fx, fy), Corner(ix + 1, iy, fx - 1, fy), Fade(fx));
    const float top = Mixf(Corner(ix, iy + 1, fx, fy - 1), Corner(ix + 1, iy + 1, fx - 1, fy - 1), Fade(fx));
    const float n = Mixf(bottom, top, Fade(fy));
    return 0.5f + n * kDiagonal;  // n/(2·√½): the full ±√½ swing maps onto 0..1
}

}  // namespace engine
