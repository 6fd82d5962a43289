#include "app/visuals/BillboardThinning.h"

#include <algorithm>
#include <cmath>

#include "engine/core/Node.h"
#include "engine/render/Material.h"
#include "engine/render/Mesh.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/PropertyId.h"

namespace app {

namespace {

constexpr int kSteps = 255;
constexpr int kKeyFactor = 113;
// The shader works its key and share out in single precision; a share this much larger covers both.
constexpr float kShareMargin = 1e-4f;
// A cloud's stars cover at most this share of its patch of the view: any more only thicken a haze in which
// no one star stands out. Those left out give their light to those kept, and at
// least this share of them is kept, so that a cloud never turns into a few lonely bright points.
constexpr float kMaxCover = 0.2f;
constexpr float kLeastKept = 0.15f;
constexpr float kWholeSky = 12.566371f;  // steradians

}  // namespace

float BillboardThinning::Stepped(float alpha) {
    return std::round(std::clamp(alpha, 0.0f, 1.0f) * kSteps) / kSteps;
}

uint8_t BillboardThinning::Level(float steppedAlpha) {
    const auto step = static_cast<int>(std::lround(steppedAlpha * kSteps));
    return static_cast<uint8_t>(step * kKeyFactor % kSteps);
}

BillboardThinning BillboardThinning::ListByKey(const std::vector<uint8_t>& levels,
                                               std::vector<uint32_t>& indices) {
    std::array<uint32_t, kLevels> upToLevel{};
    for (const uint8_t level : levels)
        ++upToLevel[level];
    for (size_t level = 1; level < upToLevel.size(); ++level)
        upToLevel[level] += upToLevel[level - 1];
    // Each billboard goes to the next free place of its level, so billboards of one level keep their order.
    std::array<uint32_t, kLevels> next{};
    std::copy(upToLevel.begin(), upToLevel.end() - 1, next.begin() + 1);
    indices.resize(6 * levels.size());
    for (size_t i = 0; i < levels.size(); ++i) {
        const auto v = static_cast<uint32_t>(4 * i);
        uint32_t* triangles = &indices[6 * size_t{next[levels[i]]++}];
        triangles[0] = v + 2;
        triangles[1] = v;
        triangles[2] = v + 1;
        triangles[3] = v + 3;
        triangles[4] = v;
        triangles[5] = v + 2;
    }
    return BillboardThinning(upToLevel);
}

uint32_t BillboardThinning::DrawnIndices(const engine::MeshRenderer& cloud, engine::Vec3 eye,
                                         engine::Material& material) const {
    static const engine::PropertyId keptShare("_KeptShare");
    const engine::Bounds box = cloud.WorldBounds();
    const float nearest = glm::length(glm::max(glm::abs(eye - box.center) - box.extents, engine::Vec3(0)));
    const float nodeScale = glm::length(engine::Vec3(cloud.GetNode().LocalToWorld()[0]));
    const float share = DrawnShare(material, nodeScale, nearest);
    const float reach = std::floor((share * (1 + kShareMargin) + kShareMargin) * kSteps);
    const auto level = static_cast<size_t>(std::clamp(reach, 0.0f, static_cast<float>(kLevels - 1)));
    const uint32_t shown = upToLevel[level];
    const float cover = Coverage(material, cloud, eye, shown);
    float kept = 1;
    if (cover > kMaxCover) kept = std::max(kMaxCover / cover, kLeastKept);
    if (material.HasProperty(keptShare)) material.SetFloat(keptShare, kept);
    return 6 * static_cast<uint32_t>(std::ceil(static_cast<float>(shown) * kept));
}

float BillboardThinning::Coverage(const engine::Material& material, const engine::MeshRenderer& cloud,
                                  engine::Vec3 eye, uint32_t drawn) {
    static const engine::PropertyId size("_Size"), minAngle("_MinAngle"), maxAngle("_MaxAngle");
    const engine::Mesh* mesh = cloud.GetMesh();
    if (!mesh || !material.HasProperty(minAngle)) return 0;
    const float smallest = material.GetFloat(minAngle), largest = material.GetFloat(maxAngle);
    // Only clouds of stars held to a smallest angle are clouds of points; others (a fog of large soft
    // billboards) look as they do through their overlap.
    if (!(smallest > 0) || largest < smallest) return 0;
    const engine::Mat4& m = cloud.GetNode().LocalToWorld();
    const engine::Vec3 centre(m * engine::Vec4(mesh->bounds.center, 1));
    const engine::Vec3 x = engine::Vec3(m[0]) * mesh->bounds.extents.x,
                       y = engine::Vec3(m[1]) * mesh->bounds.extents.y,
                       z = engine::Vec3(m[2]) * mesh->bounds.extents.z;
    const float distance = glm::length(eye - centre);
    if (!(distance > 0)) return 0;
    const engine::Vec3 v = (centre - eye) / distance;
    const float area =
        4 * (std::abs(glm::dot(glm::cross(y, z), v)) + std::abs(glm::dot(glm::cross(x, z), v)) +
             std::abs(glm::dot(glm::cross(x, y), v)));
    // Seen from near by or from inside, a cloud spreads over the sky at most.
    const float patch = std::min(area / (distance * distance), kWholeSky);
    const float nodeScale = glm::length(engine::Vec3(m[0]));
    const float star = std::clamp(material.GetFloat(size) * nodeScale / distance, smallest, largest);
    return static_cast<float>(drawn) * star * star / patch;
}

float BillboardThinning::DrawnShare(const engine::Material& material, float nodeScale, float nearest) {
    static const engine::PropertyId size("_Size"), jitter("_SizeJitter"), minAngle("_MinAngle"),
        maxAngle("_MaxAngle");
    if (!material.HasProperty(minAngle)) return 1;
    const float smallest = material.GetFloat(minAngle);
    // Without a smallest angle nothing is thinned; with the angles the wrong way round the shader's clamp
    // says nothing sure, so neither is anything left out.
    if (!(smallest > 0) || material.GetFloat(maxAngle) < smallest || !(nearest > 0)) return 1;
    const float largest = material.GetFloat(size) * nodeScale * (1 + std::abs(material.GetFloat(jitter)));
    const float angle = largest / nearest;
    return angle >= smallest ? 1 : (angle / smallest) * (angle / smallest);
}

}  // namespace app
