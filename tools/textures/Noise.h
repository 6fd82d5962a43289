#pragma once
// Deterministic noise and random numbers: every texture is the same on every machine and every run, so
// nothing here touches the standard library's distributions, whose results differ between libraries.
#include <cstdint>
#include <vector>

#include "Image.h"

namespace textures {

uint32_t Hash(int32_t x, int32_t y, int32_t z, uint32_t seed);

// Gradient noise, about −1..1, smooth, with features about one unit apart.
float Noise(V3 p, uint32_t seed);
// Octaves of noise, each twice as fine and half as strong; about −1..1.
float Fbm(V3 p, int octaves, uint32_t seed);
// Sharp creases where the noise crosses zero: 0..1, 1 on the creases.
float Ridged(V3 p, int octaves, uint32_t seed);

// Distances to the nearest and second nearest of points scattered one per unit cell, and an id of the
// nearest one's cell, for cells, scales and patches.
struct Cells {
    float f1;
    float f2;
    uint32_t id;
};
Cells Worley(V3 p, uint32_t seed);

// A small random source: splitmix64.
class Rng {
  public:
    explicit Rng(uint64_t seed) : state(seed) {}
    uint64_t Next();
    // Uniform in [0, 1).
    float Uniform();
    float Range(float lo, float hi) { return lo + (hi - lo) * Uniform(); }
    // Uniform on the unit sphere.
    V3 OnSphere();

  private:
    uint64_t state;
};

// A crater on a sphere map: centre on the unit sphere and angular radius in radians.
struct Crater {
    V3 centre;
    float radius;
};
// Craters with radii spread like real ones, many small and a few large.
std::vector<Crater> ScatterCraters(int count, float smallest, float largest, uint64_t seed);
// How much a set of craters darkens (negative) or brightens (positive, the rims) the point `p`.
float CraterRelief(const std::vector<Crater>& craters, V3 p);

}  // namespace textures
