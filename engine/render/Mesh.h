#pragma once
// Vertex arrays and triangle indices, free of any GPU. Front faces wind counter-clockwise seen from outside;
// in the engine's left-handed frame (+x right, +y up, +z forward) that makes cross(b − a, c − a) of a front
// triangle point inward, and cross(c − a, b − a) outward.
#include <cstddef>
#include <cstdint>
#include <vector>

#include "engine/core/Types.h"
#include "engine/render/Bounds.h"

namespace engine {

class Mesh {
  public:
    std::vector<Vec3> positions;
    std::vector<Vec3> normals;
    std::vector<Vec2> uv0;
    std::vector<Vec2> uv1;
    std::vector<Color> colors;
    std::vector<uint32_t> indices;  // three per triangle
    Bounds bounds;

    // The box around all positions; empty at the origin when there are none.
    void RecalculateBounds();
    // Per-vertex normals from the faces around each vertex, weighted by face area. Throws std::out_of_range
    // when an index points past the positions.
    void RecalculateNormals();

    // Whoever changes the arrays calls MarkChanged, so a GPU backend knows to upload them again.
    void MarkChanged() { ++version; }
    uint64_t Version() const { return version; }

    size_t TriangleCount() const { return indices.size() / 3; }

  private:
    uint64_t version = 0;
};

}  // namespace engine
