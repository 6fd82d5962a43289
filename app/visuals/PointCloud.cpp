#include "app/visuals/PointCloud.h"

#include <algorithm>
#include <cmath>
#include <memory>
#include <stdexcept>

#include "engine/core/Node.h"
#include "engine/core/Random.h"
#include "engine/render/Mesh.h"
#include "engine/render/MeshHolder.h"

namespace app {

namespace {

constexpr float kQuarterTurn = 1.5707964f;
// Texture coordinates of the four corners, in the order their directions turn.
constexpr engine::Vec2 kCornerUv[4] = {{0, 0}, {1, 0}, {1, 1}, {0, 1}};

}  // namespace

void PointCloud::Fields(engine::FieldVisitor& v) {
    v("Count", Count);
    v("InnerRadius", InnerRadius);
    v("OuterRadius", OuterRadius);
    v("ColorA", ColorA);
    v("ColorB", ColorB);
    v("AtlasSize", AtlasSize);
    v("AtlasCell", AtlasCell);
}

void PointCloud::OnCreate() {
    if (Count < 0)
        throw std::invalid_argument("PointCloud: Count is negative (" + std::to_string(Count) + ")");
    if (!(InnerRadius >= 0 && OuterRadius >= InnerRadius))
        throw std::invalid_argument("PointCloud: the radii must satisfy 0 <= InnerRadius <= OuterRadius");
    if (AtlasSize < 1 || AtlasCell < 0 || AtlasCell >= AtlasSize * AtlasSize)
        throw std::invalid_argument("PointCloud: AtlasCell " + std::to_string(AtlasCell) +
                                    " is not in an atlas of " + std::to_string(AtlasSize) + " x " +
                                    std::to_string(AtlasSize) + " cells");
    const float cellSize = 1.0f / static_cast<float>(AtlasSize);
    const engine::Vec2 cellOrigin{static_cast<float>(AtlasCell % AtlasSize) * cellSize,
                                  static_cast<float>(AtlasCell / AtlasSize) * cellSize};
    auto mesh = std::make_shared<engine::Mesh>();
    const size_t corners = static_cast<size_t>(Count) * 4;
    mesh->positions.reserve(corners);
    mesh->normals.reserve(corners);
    mesh->uv0.reserve(corners);
    mesh->uv1.reserve(corners);
    mesh->colors.reserve(corners);
    mesh->indices.reserve(static_cast<size_t>(Count) * 6);

    const float inner3 = InnerRadius * InnerRadius * InnerRadius;
    const float outer3 = OuterRadius * OuterRadius * OuterRadius;
    for (int i = 0; i < Count; ++i) {
        // Even in volume through the shell: the cube of the radius is uniform.
        const float radius = std::cbrt(inner3 + engine::Random::Value() * (outer3 - inner3));
        const engine::Vec3 centre = engine::Random::OnUnitSphere() * radius;
        const float mix = engine::Random::Value();
        const float random = engine::Random::Value();
        const engine::Color colour{ColorA.r + (ColorB.r - ColorA.r) * mix,
                                   ColorA.g + (ColorB.g - ColorA.g) * mix,
                                   ColorA.b + (ColorB.b - ColorA.b) * mix, random};
        const float roll = engine::Random::Range(0.0f, kQuarterTurn);
        const auto first = static_cast<uint32_t>(mesh->positions.size());
        for (int c = 0; c < 4; ++c) {
            // The corner's direction on the unit circle, mapped to 0..1.
            const float angle = roll + kQuarterTurn * (static_cast<float>(c) + 0.5f) + 2 * kQuarterTurn;
            mesh->positions.push_back(centre);
            mesh->normals.emplace_back(0, 0, -1);
            mesh->uv0.emplace_back(0.5f + 0.5f * std::cos(angle), 0.5f + 0.5f * std::sin(angle));
            mesh->uv1.push_back(cellOrigin + kCornerUv[c] * cellSize);
            mesh->colors.push_back(colour);
        }
        for (uint32_t k : {0u, 1u, 2u, 0u, 2u, 3u})
            mesh->indices.push_back(first + k);
    }
    mesh->RecalculateBounds();
    mesh->MarkChanged();

    auto* holder = GetComponent<engine::MeshHolder>();
    if (!holder) holder = GetNode().AddComponent<engine::MeshHolder>();
    holder->mesh = std::move(mesh);
}

}  // namespace app
