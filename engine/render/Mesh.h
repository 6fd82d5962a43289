#pragma once
// Vertex arrays and triangle indices, free of any GPU. Front faces wind counter-clockwise seen from outside;
// in the engine's left-handed frame (+x right, +y up, +z forward) that makes cross(b − a, c − a) of a front
// triangle point inward, and cross(c − a, b − a) outward.
#include <atomic>
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/Types.h"
#include "engine/render/Bounds.h"

namespace engine {

class Mesh {
  public:
    std::string name;  // for messages about the mesh
    std::vector<Vec3> positions;
    std::vector<Vec3> normals;
    std::vector<Vec2> uv0;
    std::vector<Vec2> uv1;
    std::vector<Color> colors;
    std::vector<uint32_t> indices;  // three per triangle
    // Whoever sets the box calls MarkChanged after (RecalculateBounds counts itself): what is worked out
    // from the boxes of many meshes is kept for as long as ShapeChanges stays the same.
    Bounds bounds;

    // The box around all positions; empty at the origin when there are none.
    void RecalculateBounds();
    // Per-vertex normals from the faces around each vertex, weighted by face area. Throws std::out_of_range
    // when an index points past the positions.
    void RecalculateNormals();

    // Whoever changes the arrays calls MarkChanged, so a GPU backend knows to upload them again.
    void MarkChanged();
    uint64_t Version() const { return version; }
    // Grows whenever any mesh's arrays or box may have changed.
    static uint64_t ShapeChanges() { return shapeChanges.load(std::memory_order_relaxed); }

    size_t TriangleCount() const { return indices.size() / 3; }

    // A static mesh asks to live on the GPU alone: whoever uploads it (a GPU backend, or the platform that
    // draws nothing) calls ReleaseCpuCopy() once it has what it needs, and the arrays are freed. Bounds,
    // name and version stay.
    void ReleaseAfterUpload() { releaseAfterUpload = true; }
    bool WantsRelease() const { return releaseAfterUpload && !released; }
    void ReleaseCpuCopy();
    bool Released() const { return released; }
    // Throws std::logic_error naming the mesh and the reader when the arrays have been released: reading
    // them then would see an empty mesh instead of the one that was built.
    void ExpectCpuCopy(std::string_view reader) const;

  private:
    // Bumped without a locked instruction: meshes are built on the scene loader's thread too, before
    // anything draws them; a change made on the thread that reads the count always shows in it.
    static void CountShapeChange() {
        shapeChanges.store(shapeChanges.load(std::memory_order_relaxed) + 1, std::memory_order_relaxed);
    }
    static inline std::atomic<uint64_t> shapeChanges{0};

    uint64_t version = 0;
    bool releaseAfterUpload = false;
    bool released = false;
};

}  // namespace engine
