#include "app/visuals/BillboardGenerator.h"

#include "app/visuals/BillboardThinning.h"

#include <algorithm>
#include <cmath>
#include <stdexcept>
#include <string>

#include "engine/core/MathUtil.h"
#include "engine/core/Node.h"
#include "engine/core/Random.h"
#include "engine/render/Mesh.h"
#include "engine/render/MeshHolder.h"
#include "engine/render/MeshRenderer.h"

namespace app {

namespace {

constexpr float kDegreesToRadians = 0.017453292f;
constexpr float kQuarterTurn = 1.5707964f;
constexpr float kEighthTurn = 0.7853982f;
constexpr float kHalfDiagonal = 0.70710677f;

// Corner j sits at the angle j·90° + 45°; its point on the unit circle, scaled so the square's corners
// reach (±1, ±1), gives the corner of the atlas cell: (1, 1), (1, 0), (0, 0), (0, 1) up to rounding.
engine::Vec2 CellCorner(int j) {
    const float a = static_cast<float>(j) * kQuarterTurn + kEighthTurn;
    return (engine::Vec2(std::sin(a), std::cos(a)) / kHalfDiagonal + engine::Vec2(1)) * 0.5f;
}

float ClampedLerp(float a, float b, float t) {
    return a + (b - a) * std::clamp(t, 0.0f, 1.0f);
}

}  // namespace

void BillboardGenerator::Fields(engine::FieldVisitor& v) {
    v("Distribution", Distribution);
    v("AutoGenerate", AutoGenerate);
    v("Billboards", Billboards);
    v("DistanceRange", DistanceRange);
    v("RotationRange", RotationRange);
    v("TextureAtlasSize", TextureAtlasSize);
}

void BillboardGenerator::OnStart() {
    if (AutoGenerate) Assign(Generate());
    // A driver assigns its cloud in its creation hook, which may run before the node has its renderer.
    ThinOnRenderer();
}

void BillboardGenerator::Assign(std::shared_ptr<engine::Mesh> mesh) {
    auto* holder = GetComponent<engine::MeshHolder>();
    if (!holder) holder = GetNode().AddComponent<engine::MeshHolder>();
    holder->SetMesh(std::move(mesh));
    ThinOnRenderer();
}

void BillboardGenerator::ThinOnRenderer() {
    auto* renderer = GetComponent<engine::MeshRenderer>();
    if (!renderer) return;
    const auto* holder = GetComponent<engine::MeshHolder>();
    if (!holder || !holder->GetMesh() || holder->GetMesh() != thinned.lock()) {
        renderer->drawnIndices = nullptr;
        return;
    }
    const std::shared_ptr<engine::Material> material = renderer->Material();
    if (!material) {
        renderer->drawnIndices = nullptr;
        return;
    }
    // Its slot is made now, so that the draws that set it allocate nothing.
    if (material->HasProperty("_KeptShare")) material->SetFloat("_KeptShare", 1);
    renderer->drawnIndices = [cloud = thinning, material](const engine::MeshRenderer& self,
                                                          engine::Vec3 eye) {
        return cloud->DrawnIndices(self, eye, *material);
    };
}

BillboardGenerator& BillboardGenerator::Beside(engine::Component& driver, const char* driverName) {
    auto* generator = driver.GetComponent<BillboardGenerator>();
    if (!generator)
        throw std::runtime_error(std::string(driverName) + " on \"" + driver.GetNode().Name() +
                                 "\" needs a BillboardGenerator on the same node");
    return *generator;
}

void BillboardGenerator::Validate() const {
    const std::string where = "BillboardGenerator on \"" + GetNode().Name() + "\": ";
    if (Billboards < 0)
        throw std::invalid_argument(where + "Billboards is negative (" + std::to_string(Billboards) + ")");
    if (TextureAtlasSize < 1)
        throw std::invalid_argument(where + "TextureAtlasSize must be at least 1, not " +
                                    std::to_string(TextureAtlasSize));
    if (Distribution == DistributionType::Function && !PositionGenerator)
        throw std::invalid_argument(where + "Distribution is Function but no PositionGenerator is set");
}

std::vector<float> BillboardGenerator::AtlasCornerTable(int axis, const engine::Vec2 (&cellCorner)[4]) const {
    const float s = 1.0f / static_cast<float>(TextureAtlasSize);
    std::vector<float> table(4 * static_cast<size_t>(TextureAtlasSize));
    for (int cell = 0; cell < TextureAtlasSize; ++cell) {
        const auto c = static_cast<float>(cell);
        for (int j = 0; j < 4; ++j)
            table[static_cast<size_t>(4 * cell + j)] = ClampedLerp(c * s, (c + 1) * s, cellCorner[j][axis]);
    }
    return table;
}

std::shared_ptr<engine::Mesh> BillboardGenerator::Generate() {
    Validate();
    const auto n = static_cast<size_t>(Billboards);
    std::vector<engine::Vec3> positions(4 * n);
    std::vector<engine::Vec2> uv0(4 * n);
    std::vector<engine::Vec2> uv1(4 * n);
    std::vector<engine::Color> colors(4 * n);
    std::vector<uint8_t> levels(n);
    const engine::Vec2 cellCorner[4] = {CellCorner(0), CellCorner(1), CellCorner(2), CellCorner(3)};
    const std::vector<float> columnCorners = AtlasCornerTable(0, cellCorner);
    const std::vector<float> rowCorners = AtlasCornerTable(1, cellCorner);

    // The bounds are the centres' own: every corner sits at its centre until the shader spreads it.
    engine::Vec3 lo(0), hi(0);
    for (size_t i = 0; i < n; ++i) {
        if (NextParticle) NextParticle();
        const engine::Vec3 centre = GeneratePosition();
        lo = i == 0 ? centre : glm::min(lo, centre);
        hi = i == 0 ? centre : glm::max(hi, centre);
        const auto column = static_cast<size_t>(engine::Random::Range(0, TextureAtlasSize));
        const auto row = static_cast<size_t>(engine::Random::Range(0, TextureAtlasSize));
        const float alpha = BillboardThinning::Stepped(engine::Random::Range(0.0f, 1.0f));
        levels[i] = BillboardThinning::Level(alpha);
        const engine::Color tint = ColorGenerator ? ColorGenerator() : engine::Color::White();
        const float roll = engine::Random::Range(-RotationRange, RotationRange) * kDegreesToRadians;
        // The four rolled corners are a quarter turn apart: with (s, c) the sine and cosine of corner 0's
        // angle, the others are (c, -s), (-s, -c) and (-c, s). One sine and one cosine per billboard.
        const auto [s, c] = engine::SinCos(kEighthTurn + roll);
        const engine::Vec2 rolled[4] = {{s, c}, {c, -s}, {-s, -c}, {-c, s}};
        const engine::Color colour{tint.r, tint.g, tint.b, alpha};
        const size_t first = 4 * i;
        for (size_t j = 0; j < 4; ++j) {
            positions[first + j] = centre;
            uv0[first + j] = (rolled[j] + engine::Vec2(1)) * 0.5f;
            uv1[first + j] = {columnCorners[4 * column + j], rowCorners[4 * row + j]};
            colors[first + j] = colour;
        }
    }
    std::vector<uint32_t> indices;
    thinning = std::make_shared<const BillboardThinning>(BillboardThinning::ListByKey(levels, indices));

    auto mesh = std::make_shared<engine::Mesh>();
    mesh->name = GetNode().Name() + " billboards";
    mesh->positions = std::move(positions);
    mesh->uv0 = std::move(uv0);
    mesh->uv1 = std::move(uv1);
    mesh->colors = std::move(colors);
    mesh->indices = std::move(indices);
    mesh->bounds = {(lo + hi) * 0.5f, (hi - lo) * 0.5f};
    mesh->MarkChanged();
    mesh->ReleaseAfterUpload();
    thinned = mesh;
    return mesh;
}

engine::Vec3 BillboardGenerator::GeneratePosition() {
    switch (Distribution) {
        case DistributionType::Cube: {
            const float x = engine::Random::Range(-DistanceRange, DistanceRange);
            const float y = engine::Random::Range(-DistanceRange, DistanceRange);
            const float z = engine::Random::Range(-DistanceRange, DistanceRange);
            return engine::Vec3(x, y, z) / 2.0f;
        }
        case DistributionType::Sphere:
            return engine::Random::InsideUnitSphere() * DistanceRange;
        case DistributionType::SphereShell:
            return engine::Random::OnUnitSphere() * DistanceRange;
        case DistributionType::Function:
            return PositionGenerator();
    }
    return engine::Vec3(0);
}

}  // namespace app
