#include "app/visuals/GalaxyClusterGenerator.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <limits>

#include "app/visuals/BillboardGenerator.h"
#include "engine/core/HSBColor.h"
#include "engine/core/MathUtil.h"
#include "engine/core/Random.h"

namespace app {

namespace {

float DistanceSquared(engine::Vec3 a, engine::Vec3 b) {
    const engine::Vec3 d = a - b;
    return glm::dot(d, d);
}

// The galaxies, the filaments' jitter and the colours are cut from single random words, several coarse
// values to a word: a cluster or a filament needs no more than a thousand steps across it, the colour
// wheel no more than two thousand, and one draw instead of three to six per value is most of what a
// billboard costs to build.

// The `bits` bits of `word` from bit `shift` up, spread over 0..1 with both ends included (to a float's
// rounding: a multiplication, where a division would cost as much as a draw).
template <int shift, int bits>
float Field(uint32_t word) {
    constexpr uint32_t top = (1u << bits) - 1;
    constexpr float step = 1.0f / static_cast<float>(top);
    return static_cast<float>((word >> shift) & top) * step;
}

// Uniform inside the unit ball: x, y and z from ten bits each of one word, drawn again while outside. The
// ten-bit steps are odd multiples of 1/1023, so no point is the centre itself.
engine::Vec3 CoarseInsideUnitBall() {
    for (;;) {
        const uint32_t word = engine::Random::Bits();
        const engine::Vec3 p =
            engine::Vec3(Field<22, 10>(word), Field<12, 10>(word), Field<2, 10>(word)) * 2.0f - 1.0f;
        if (glm::dot(p, p) <= 1.0f) return p;
    }
}

// Uniform on the unit sphere from one word, with no second draw: a height uniform in -1..1 cuts the sphere
// in rings of equal area, and an angle uniform round the ring.
engine::Vec3 CoarseOnUnitSphere() {
    constexpr float kFullTurn = 6.2831853f;
    const uint32_t word = engine::Random::Bits();
    const float y = Field<16, 16>(word) * 2.0f - 1.0f;
    const float ring = std::sqrt(std::max(0.0f, 1.0f - y * y));
    const engine::SinCosPair around = engine::SinCos(Field<0, 16>(word) * kFullTurn);
    return {ring * around.sin, y, ring * around.cos};
}

// The colour wheel in hue steps, as what each channel lacks of white at full saturation and brightness. A
// hue's colour is linear in both, so a pale colour is b·(1 − s·lack): no sector search per billboard.
constexpr uint32_t kHueBits = 11;
using HueWheel = std::array<engine::Vec3, size_t{1} << kHueBits>;
const HueWheel& HueLacks() {
    static const HueWheel wheel = [] {
        HueWheel lacks{};
        for (size_t i = 0; i < lacks.size(); ++i) {
            const float hue = static_cast<float>(i) / static_cast<float>(lacks.size());
            const engine::Color c = engine::HSBColor{hue, 1, 1, 1}.ToColor();
            lacks[i] = engine::Vec3(1 - c.r, 1 - c.g, 1 - c.b);
        }
        return lacks;
    }();
    return wheel;
}

}  // namespace

void GalaxyClusterGenerator::Fields(engine::FieldVisitor& v) {
    v("Radius", Radius);
    v("MinClusterRadius", MinClusterRadius);
    v("MaxClusterRadius", MaxClusterRadius);
    v("MinClusterCount", MinClusterCount);
    v("MaxClusterCount", MaxClusterCount);
    v("ClusterConnectionDensity", ClusterConnectionDensity);
    v("MaxConnectionsPerCluster", MaxConnectionsPerCluster);
    v("ClusterCount", ClusterCount);
    v("DistantSingletons", DistantSingletons);
    v("Regenerate", Regenerate);
}

void GalaxyClusterGenerator::OnCreate() {
    Build();
}

void GalaxyClusterGenerator::OnTick() {
    if (!Regenerate) return;
    Build();
    Regenerate = false;
}

void GalaxyClusterGenerator::Build() {
    generator = &BillboardGenerator::Beside(*this, "GalaxyClusterGenerator");
    generator->PositionGenerator = [this] { return partPosition; };
    generator->ColorGenerator = [this] { return partColor; };
    generator->NextParticle = [this] { NextBillboard(); };
    particlePositions = {};
    currentParticle = -1;
    std::vector<engine::Vec3> centres;
    AddClusters(centres);
    if (centres.size() >= 3) AddFilaments(centres);
    for (int32_t i = 0; i < DistantSingletons; ++i)
        particlePositions.push_back(engine::Random::OnUnitSphere() * Radius);
    generator->Billboards = static_cast<int32_t>(particlePositions.size());
    generator->Assign(generator->Generate());
}

void GalaxyClusterGenerator::AddClusters(std::vector<engine::Vec3>& centres) {
    for (int32_t cluster = 0; cluster < ClusterCount; ++cluster) {
        const int n = engine::Random::Range(MinClusterCount, MaxClusterCount);
        const engine::Vec3 centre = engine::Random::InsideUnitSphere() * Radius;
        const float r = engine::Random::Range(MinClusterRadius, MaxClusterRadius);
        centres.push_back(centre);
        for (int i = 0; i < n; ++i) {
            // Half of the points that fall in the inner half are drawn again, which thins the core.
            engine::Vec3 q = CoarseInsideUnitBall();
            if (glm::dot(q, q) < 0.25f && engine::Random::Value() < 0.5f) q = CoarseInsideUnitBall();
            particlePositions.push_back(centre + q * r);
        }
    }
}

void GalaxyClusterGenerator::AddFilaments(const std::vector<engine::Vec3>& centres) {
    for (const engine::Vec3 c : centres) {
        const int m = std::min(static_cast<int>(centres.size()) - 1,
                               engine::Random::Range(1, MaxConnectionsPerCluster + 1));
        std::vector<engine::Vec3> connected;
        for (int link = 0; link < m; ++link) {
            engine::Vec3 nearest(0);
            float best = std::numeric_limits<float>::max();
            for (const engine::Vec3 o : centres) {
                if (DistanceSquared(c, o) < 1e-10f ||
                    std::find(connected.begin(), connected.end(), o) != connected.end())
                    continue;
                const float distance = glm::distance(c, o);
                if (distance < best) {
                    best = distance;
                    nearest = o;
                }
            }
            // Every other centre coincides with c or is already joined: there is no neighbour left, and a
            // filament of "infinite" length would overflow its billboard count.
            if (best == std::numeric_limits<float>::max()) break;
            connected.push_back(nearest);
            AddFilament(c, nearest, best);
        }
    }
}

void GalaxyClusterGenerator::AddFilament(engine::Vec3 from, engine::Vec3 to, float length) {
    const int k = static_cast<int>(length * ClusterConnectionDensity);
    const engine::Vec3 along = to - from;
    const float jitter = length * 0.1f;
    for (int l = 0; l < k; ++l) {
        const float t = engine::SmoothStep(0.15f, 0.85f, static_cast<float>(l) / static_cast<float>(k));
        particlePositions.push_back(from + along * t + CoarseOnUnitSphere() * jitter);
    }
}

void GalaxyClusterGenerator::NextBillboard() {
    // A generation run again (AutoGenerate left on, say) reads the same centres from the start instead of
    // past the end of the list.
    const auto count = static_cast<int32_t>(particlePositions.size());
    currentParticle = count == 0 ? -1 : (currentParticle + 1 < count ? currentParticle + 1 : 0);
    partPosition =
        currentParticle >= 0 ? particlePositions[static_cast<size_t>(currentParticle)] : engine::Vec3(0);
    // Hue, saturation in 0.05..0.4 and brightness in 0.5..1 from one word.
    const uint32_t word = engine::Random::Bits();
    const engine::Vec3 lack = HueLacks()[word >> (32 - kHueBits)];
    const float s = 0.05f + 0.35f * Field<11, 10>(word);
    const float b = 0.5f + 0.5f * Field<0, 11>(word);
    const engine::Vec3 rgb = b * (1.0f - s * lack);
    partColor = {rgb.x, rgb.y, rgb.z, 1};
}

}  // namespace app
