#pragma once
// Two-dimensional gradient noise: smooth, deterministic, in 0..1 with 0.5 at whole-number points.
// The pattern repeats every 65536 units along each axis.
#include <cstdint>

namespace engine {

float PerlinNoise(float x, float y);

// What a sample depends on along x alone, for a caller that samples several rows at the same x.
struct PerlinNoiseColumn {
    explicit PerlinNoiseColumn(float x);
    bool finite;
    uint32_t cell;  // the lattice column to the left of x
    float fx;       // x's place between it and the next, and its fade
    float fadeX;
};

// The noise along one row y, for a caller that samples the same row again and again: what depends on y
// alone is worked out once, and the noise across the lattice cell last sampled is kept as a polynomial in
// x's place within it, since a slowly moving x stays in one cell for many samples. Row(y)(x) equals
// PerlinNoise(x, y). Sampling updates that cache, so a row is sampled from one thread at a time.
class PerlinNoiseRow {
  public:
    explicit PerlinNoiseRow(float y = 0);
    float operator()(float x) const { return (*this)(PerlinNoiseColumn(x)); }
    float operator()(const PerlinNoiseColumn& column) const {
        if (column.cell != cachedCell || !column.finite) CacheCell(column);
        const float fx = column.fx;
        return constant + slope * fx + column.fadeX * (fadedConstant + fadedSlope * fx);
    }

  private:
    void CacheCell(const PerlinNoiseColumn& column) const;

    // The noise within the cell last sampled, as constant + slope·fx + fade(fx)·(fadedConstant +
    // fadedSlope·fx): the gradients and the row's place are folded in. No cell is kept until the first
    // sample: a cell number is below 65536. A row or column off the finite floats reads 0.5.
    mutable uint32_t cachedCell = UINT32_MAX;
    mutable float constant = 0.5f;
    mutable float slope = 0;
    mutable float fadedConstant = 0;
    mutable float fadedSlope = 0;
    bool finite;
    uint32_t bottomHash;  // the hashes of the lattice lines below and above the row
    uint32_t topHash;
    float fy;  // the row's place between them, and its fade
    float fadeY;
};

}  // namespace engine
