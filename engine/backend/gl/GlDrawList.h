#pragma once
// What one camera draws, gathered in three steps: the renderers it sees (layer and frustum), then — after the
// before-render hooks have had their say — one item per material, split into the opaque pass (sorted to save
// state changes) and the transparent pass (sorted back to front). The renderers of one mesh whose materials
// ask for instancing and agree on everything but their per-instance parameters become a single item drawn
// instanced; among the transparent things it stands where its nearest member does, so that it is drawn over
// everything behind that one. A renderer that draws only part of its mesh for this camera (its drawnIndices)
// is drawn on its own. The lists keep their storage between frames.
#include <cstdint>
#include <span>
#include <vector>

#include "engine/backend/gl/CameraView.h"
#include "engine/backend/gl/GlMeshCache.h"
#include "engine/backend/gl/GlProgramCache.h"
#include "engine/render/CullingCandidates.h"
#include "engine/render/MeshRenderer.h"

namespace engine {

class GlDrawList {
  public:
    struct Item {
        static constexpr uint32_t kWholeMesh = ~0u;
        const MeshRenderer* renderer;  // the first member of an instanced item
        const Material* material;
        GlProgram* program;
        int queue;
        float distance;  // squared, from the camera to the renderer's box
        uint32_t firstInstance = 0;
        uint32_t instanceCount = 0;        // 0 for an ordinary draw
        uint32_t indexLimit = kWholeMesh;  // the mesh's first indices this camera draws
    };

    // The candidates in `frustum` on the layers of `cullingMask`.
    void Collect(const std::vector<CullingCandidates::Entry>& candidates, const Frustum& frustum,
                 uint32_t cullingMask);
    const std::vector<const MeshRenderer*>& Seen() const { return seen; }
    // Items for the renderers still enabled once the hooks have run; compiles programs on first use.
    void Build(GlProgramCache& programs, const CameraView& view);

    const std::vector<Item>& Opaque() const { return opaque; }
    const std::vector<Item>& Transparent() const { return transparent; }
    std::span<const GlInstance> Instances(const Item& item) const {
        return std::span<const GlInstance>(instances).subspan(item.firstInstance, item.instanceCount);
    }

  private:
    struct Candidate {
        const MeshRenderer* renderer;
        const Material* material;
        const Mesh* mesh;
        float distance;
    };

    void Add(const Item& item);
    void AddInstanced(GlProgramCache& programs);
    void AddBatch(std::span<const Candidate> batch, GlProgramCache& programs);
    static bool SameButPerInstance(const Material& a, const Material& b);

    std::vector<const MeshRenderer*> seen;
    std::vector<Candidate> instanceable;
    std::vector<Item> opaque;
    std::vector<Item> transparent;
    std::vector<GlInstance> instances;
};

}  // namespace engine
