#include "engine/core/PerlinNoise.h"

#include <cmath>

namespace engine {

namespace {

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

// The gradient at lattice point (ix, row); rowHash is the hash of the lattice line.
const float* Gradient(uint32_t ix, uint32_t rowHash) {
    return kGradients[Mix((ix & kPeriodMask) + rowHash) & 7u];
}

// Quintic fade: its first and second derivatives vanish at the lattice, so the noise has no creases.
float Fade(float t) {
    return t * t * t * (t * (t * 6 - 15) + 10);
}

float Mixf(float a, float b, float t) {
    return a + (b - a) * t;
}

// The whole number below v reduced to the period. From 2^40 on a float is a multiple of 2^17, so its
// remainder is 0; below that the whole number fits a 64-bit integer, whose low bits are the remainder.
uint32_t Cell(float v) {
    const float whole = std::floor(v);
    if (!(std::abs(whole) < 0x1p40f)) return 0;
    return static_cast<uint32_t>(static_cast<int64_t>(whole)) & kPeriodMask;
}

}  // namespace

PerlinNoiseRow::PerlinNoiseRow(float y)
    : finite(std::isfinite(y)),
      bottomHash(Mix(Cell(y))),
      topHash(Mix((Cell(y) + 1) & kPeriodMask)),
      fy(finite ? y - std::floor(y) : 0),
      fadeY(Fade(fy)) {}

PerlinNoiseColumn::PerlinNoiseColumn(float x)
    : finite(std::isfinite(x)), cell(Cell(x)), fx(finite ? x - std::floor(x) : 0), fadeX(Fade(fx)) {}

void PerlinNoiseRow::CacheCell(const PerlinNoiseColumn& column) const {
    if (!finite || !column.finite) {
        // Never matches a cell, so the next finite column caches its own.
        cachedCell = UINT32_MAX;
        constant = 0.5f;
        slope = fadedConstant = fadedSlope = 0;
        return;
    }
    const uint32_t ix = column.cell;
    const float* g00 = Gradient(ix, bottomHash);
    const float* g10 = Gradient(ix + 1, bottomHash);
    const float* g01 = Gradient(ix, topHash);
    const float* g11 = Gradient(ix + 1, topHash);
    // Each corner's dot product is linear in fx: Dot(g, fx − dx, fy − dy) = g.x·fx + (g.y·(fy − dy) −
    // g.x·dx). The mixes along x by fade(fx) and along y by fade(fy) keep that form, so the cell's noise is
    // a + b·fx + fade(fx)·(c + d·fx). The final scale maps the full ±√½ swing onto 0..1.
    const float left = Mixf(g00[1] * fy, g01[1] * (fy - 1), fadeY);
    const float right = Mixf(g10[1] * fy - g10[0], g11[1] * (fy - 1) - g11[0], fadeY);
    const float leftSlope = Mixf(g00[0], g01[0], fadeY);
    const float rightSlope = Mixf(g10[0], g11[0], fadeY);
    constant = 0.5f + left * kDiagonal;
    slope = leftSlope * kDiagonal;
    fadedConstant = (right - left) * kDiagonal;
    fadedSlope = (rightSlope - leftSlope) * kDiagonal;
    cachedCell = ix;
}

float PerlinNoise(float x, float y) {
    return PerlinNoiseRow(y)(x);
}

}  // namespace engine
