#pragma once
// Draws its node's mesh (from the MeshHolder beside it) with one material per sub-mesh slot.
// Material() and Materials() hand out the renderer's own copies, made on first use, so that changing
// them leaves other users of the material asset alone; SharedMaterial() is the asset itself.
#include <cstdint>
#include <functional>
#include <memory>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/FieldVisitor.h"
#include "engine/core/Node.h"
#include "engine/core/SlabPool.h"
#include "engine/render/Bounds.h"
#include "engine/render/Material.h"

namespace engine {

class Mesh;
class MeshHolder;

// Pooled: culling visits every listed renderer each frame, and those made together stay together.
class MeshRenderer : public Component, public PooledAllocation<MeshRenderer> {
  public:
    void Fields(FieldVisitor& v) override { v("materials", materials); }

    void OnCreate() override;
    void OnEnable() override;
    void OnDisable() override;
    void OnDestroy() override;

    std::shared_ptr<engine::Material> Material();
    const std::vector<std::shared_ptr<engine::Material>>& Materials();
    std::shared_ptr<engine::Material> SharedMaterial() const {
        return materials.empty() ? nullptr : materials.front();
    }
    const std::vector<std::shared_ptr<engine::Material>>& SharedMaterials() const { return materials; }
    void SetSharedMaterial(std::shared_ptr<engine::Material> material);
    void SetSharedMaterials(std::vector<std::shared_ptr<engine::Material>> list);

    // The mesh to draw, from the MeshHolder on the same node (none when it has none).
    Mesh* GetMesh() const;
    // The mesh's box in world space.
    Bounds WorldBounds() const;
    // Asks the cache for what WorldBounds reads first, the node's transform and the mesh holder, so that a
    // loop over thousands of renderers need not wait for each in turn.
    void PrefetchPlacement() const {
        GetNode().PrefetchPlacement();
        if (holder) __builtin_prefetch(holder);
    }
    // The same for what a draw reads first: the array of materials and the mesh holder.
    void PrefetchMaterials() const {
        __builtin_prefetch(materials.data());
        if (holder) __builtin_prefetch(holder);
    }

    // A mesh whose triangles are listed so that every first share of them is an even thinning of the whole
    // (a cloud of billboards) need not be drawn whole by a camera that would show only a share of it. When
    // set, this gives how many of the mesh's first indices a camera at `eye` (world space) draws; the rest
    // are left out of that camera's draw. Unset, the whole mesh draws.
    std::function<uint32_t(const MeshRenderer& self, Vec3 eye)> drawnIndices;

  private:
    std::vector<std::shared_ptr<engine::Material>> materials;
    bool ownCopies = false;
    mutable MeshHolder* holder = nullptr;
    friend class RenderLists;
    friend class CullingCandidates;
    int32_t renderListSlot = -1;    // place in the render lists while listed
    int32_t candidateSlot = -1;     // where the culling candidates keep what its box comes from, while listed
    int32_t allRenderersSlot = -1;  // place among all renderers from creation to destruction
};

}  // namespace engine
