#pragma once
// What one camera draws, gathered in three steps: the renderers it sees (layer and frustum), then — after the
// before-render hooks have had their say — one item per material, split into the opaque pass (sorted to save
// state changes) and the transparent pass (sorted back to front).
//
// The renderers of one mesh whose materials have a shader with per-instance parameters and agree on
// everything else become a single item drawn instanced:
// - in the opaque pass, always: that pass keeps no order among things;
// - among the transparent things, for materials that ask for instancing, always: the item stands where its
//   nearest member does, drawn over everything behind that one, though it may not be behind its farther
//   members;
// - among the other transparent things, only where the picture stays the same: a copy joins a farther copy's
//   item when each thing drawn between the two covers none of the same part of the view (their boxes'
//   outlines on the view do not meet) or adds its light as the copy does (additive blending, no depth
//   written), so drawing it earlier changes no pixel.
// A renderer that draws only part of its mesh for this camera (its drawnIndices) is drawn on its own. The
// lists keep their storage between frames.
#include <cstdint>
#include <span>
#include <vector>

#include "engine/backend/gl/CameraView.h"
#include "engine/backend/gl/GlMeshCache.h"
#include "engine/backend/gl/GlProgramCache.h"
#include "engine/render/Bounds.h"
#include "engine/render/CullingCandidates.h"
#include "engine/render/MeshRenderer.h"

namespace engine {

class GlDrawList {
  public:
    struct Item {
        static constexpr uint32_t kWholeMesh = ~0u;
        const MeshRenderer* renderer;  // the first member of an instanced item
        Mesh* mesh;                    // the renderer's, as it was when the list was built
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
    // The part of the view a box may cover, in normalised device coordinates; the whole view unless told.
    struct ViewRect {
        Vec2 min{-1};
        Vec2 max{1};

        static ViewRect Of(const Bounds& box, const Mat4& viewProjection);
        bool Meets(const ViewRect& other) const;
        void Take(const ViewRect& other);
    };
    struct Candidate {
        const MeshRenderer* renderer;
        const Material* material;
        Mesh* mesh;
        float distance;
        ViewRect rect;
    };
    // A transparent item on its way into the sorted list; `joinable` when copies may join it in place.
    struct Pending {
        Item item;
        ViewRect rect;
        bool joinable;
    };
    // A run of the sorted transparent items that draws as one: a single pending item, or copies joined.
    struct Slot {
        uint32_t first;  // its farthest pending item, where it stands
        uint32_t members;
        ViewRect rect;
    };

    void AddRenderer(const MeshRenderer& renderer, const Bounds& box, const CameraView& view,
                     GlProgramCache& programs);
    void Add(const Item& item, const ViewRect& rect, bool joinable);
    void AddInstanced(GlProgramCache& programs);
    void AddBatch(std::span<const Candidate> batch, GlProgramCache& programs);
    uint32_t AppendInstances(std::span<const Candidate> members, const GlProgram& program);
    void JoinTransparent(GlProgramCache& programs);
    uint32_t SlotFor(uint32_t index);
    void EmitSlot(const Slot& slot, GlProgramCache& programs);
    static bool SameButPerInstance(const Material& a, const Material& b);
    static bool AddsLight(const Material& material);

    std::vector<const MeshRenderer*> seen;
    std::vector<Bounds> seenBoxes;  // the candidates' boxes, while no node has moved since
    uint64_t placementsAtCollect = 0;
    std::vector<Candidate> instanceable;
    std::vector<Item> opaque;
    std::vector<Pending> pending;
    std::vector<Slot> slots;
    std::vector<uint32_t> slotOf;   // per pending item
    std::vector<uint32_t> members;  // pending items grouped by slot, farthest first
    std::vector<Candidate> joined;
    std::vector<Item> transparent;
    std::vector<GlInstance> instances;
};

}  // namespace engine
