#include "Noise.h"

#include <cmath>

namespace textures {

uint32_t Hash(int32_t x, int32_t y, int32_t z, uint32_t seed) {
    uint32_t h = seed * 0x9E3779B1u;
    h ^= static_cast<uint32_t>(x) * 0x85EBCA77u;
    h = (h << 13) | (h >> 19);
    h ^= static_cast<uint32_t>(y) * 0xC2B2AE3Du;
    h = (h << 13) | (h >> 19);
    h ^= static_cast<uint32_t>(z) * 0x27D4EB2Fu;
    h ^= h >> 15;
    h *= 0x2C1B3C6Du;
    h ^= h >> 12;
    h *= 0x297A2D39u;
    h ^= h >> 15;
    return h;
}

namespace {

float Fade(float t) {
    return t * t * t * (t * (t * 6 - 15) + 10);
}

float Gradient(uint32_t h, float x, float y, float z) {
    // The twelve edge directions of a cube.
    switch (h % 12) {
        case 0:
            return x + y;
        case 1:
            return -x + y;
        case 2:
            return x - y;
        case 3:
            return -x - y;
        case 4:
            return x + z;
        case 5:
            return -x + z;
        case 6:
            return x - z;
        case 7:
            return -x - z;
        case 8:
            return y + z;
        case 9:
            return -y + z;
        case 10:
            return y - z;
        default:
            return -y - z;
    }
}

float UnitFloat(uint32_t h) {
    return static_cast<float>(h >> 8) * (1.0f / 16777216.0f);
}

}  // namespace

float Noise(V3 p, uint32_t seed) {
    const float fx = std::floor(p.x), fy = std::floor(p.y), fz = std::floor(p.z);
    const auto ix = static_cast<int32_t>(fx), iy = static_cast<int32_t>(fy), iz = static_cast<int32_t>(fz);
    const float x = p.x - fx, y = p.y - fy, z = p.z - fz;
    const float u = Fade(x), v = Fade(y), w = Fade(z);
    auto g = [&](int dx, int dy, int dz) {
        return Gradient(Hash(ix + dx, iy + dy, iz + dz, seed), x - static_cast<float>(dx),
                        y - static_cast<float>(dy), z - static_cast<float>(dz));
    };
    const float x00 = Mix(g(0, 0, 0), g(1, 0, 0), u), x10 = Mix(g(0, 1, 0), g(1, 1, 0), u);
    const float x01 = Mix(g(0, 0, 1), g(1, 0, 1), u), x11 = Mix(g(0, 1, 1), g(1, 1, 1), u);
    return std::clamp(Mix(Mix(x00, x10, v), Mix(x01, x11, v), w) * 0.9f, -1.0f, 1.0f);
}

float Fbm(V3 p, int octaves, uint32_t seed) {
    float sum = 0, amplitude = 1, total = 0;
    for (int i = 0; i < octaves; ++i) {
        sum += amplitude * Noise(p, seed + static_cast<uint32_t>(i) * 101u);
        total += amplitude;
        amplitude *= 0.5f;
        p = p * 2.03f;
    }
    return sum / total * 1.6f;
}

float Ridged(V3 p, int octaves, uint32_t seed) {
    float sum = 0, amplitude = 1, total = 0;
    for (int i = 0; i < octaves; ++i) {
        const float n = 1.0f - std::fabs(Noise(p, seed + static_cast<uint32_t>(i) * 131u));
        sum += amplitude * n * n;
        total += amplitude;
        amplitude *= 0.5f;
        p = p * 2.07f;
    }
    return sum / total;
}

Cells Worley(V3 p, uint32_t seed) {
    const float fx = std::floor(p.x), fy = std::floor(p.y), fz = std::floor(p.z);
    const auto ix = static_cast<int32_t>(fx), iy = static_cast<int32_t>(fy), iz = static_cast<int32_t>(fz);
    Cells c{1e9f, 1e9f, 0};
    for (int dz = -1; dz <= 1; ++dz)
        for (int dy = -1; dy <= 1; ++dy)
            for (int dx = -1; dx <= 1; ++dx) {
                const uint32_t h = Hash(ix + dx, iy + dy, iz + dz, seed);
                const V3 point{fx + static_cast<float>(dx) + UnitFloat(h),
                               fy + static_cast<float>(dy) + UnitFloat(h * 0x9E3779B1u + 1),
                               fz + static_cast<float>(dz) + UnitFloat(h * 0x85EBCA77u + 2)};
                const float d = Length(point - p);
                if (d < c.f1) {
                    c.f2 = c.f1;
                    c.f1 = d;
                    c.id = h;
                } else if (d < c.f2) {
                    c.f2 = d;
                }
            }
    return c;
}

uint64_t Rng::Next() {
    uint64_t z = (state += 0x9E3779B97F4A7C15ull);
    z = (z ^ (z >> 30)) * 0xBF58476D1CE4E5B9ull;
    z = (z ^ (z >> 27)) * 0x94D049BB133111EBull;
    return z ^ (z >> 31);
}

float Rng::Uniform() {
    return static_cast<float>(Next() >> 40) * (1.0f / 16777216.0f);
}

V3 Rng::OnSphere() {
    const float y = Range(-1, 1);
    const float around = Range(0, kTau);
    const float r = std::sqrt(std::max(0.0f, 1 - y * y));
    return {r * std::cos(around), y, r * std::sin(around)};
}

std::vector<Crater> ScatterCraters(int count, float smallest, float largest, uint64_t seed) {
    Rng rng(seed);
    std::vector<Crater> craters;
    craters.reserve(static_cast<size_t>(count));
    for (int i = 0; i < count; ++i) {
        // Sizes fall off as a power law: small craters are far more common than large ones.
        const float t = rng.Uniform();
        const float radius = smallest * std::pow(largest / smallest, t * t * t);
        craters.push_back({rng.OnSphere(), radius});
    }
    return craters;
}

float CraterRelief(const std::vector<Crater>& craters, V3 p) {
    float relief = 0;
    for (const Crater& c : craters) {
        // A cheap reject: the chord to the centre is longer than the crater's reach.
        const V3 d = p - c.centre;
        const float reach = c.radius * 1.6f;
        if (Dot(d, d) > reach * reach) continue;
        const float t = AngleBetween(p, c.centre) / c.radius;
        if (t < 1) relief -= 0.16f * (1 - t * t);
        relief += 0.14f * std::exp(-((t - 1) * (t - 1)) / 0.012f);
        if (t > 1) relief += 0.04f * std::exp(-(t - 1) * 4);
    }
    return relief;
}

}  // namespace textures
