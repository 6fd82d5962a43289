#pragma once
// Supplies the mesh its node's renderer draws. Scene files name a built-in mesh ("builtin:Sphere") or
// a mesh asset.
#include <memory>

#include "engine/core/Component.h"
#include "engine/core/FieldVisitor.h"
#include "engine/core/SlabPool.h"
#include "engine/render/Mesh.h"

namespace engine {

// Pooled beside the renderers, which read the mesh through it every frame.
class MeshHolder : public Component, public PooledAllocation<MeshHolder> {
  public:
    // Loading and copying set the field before any renderer beside it is listed.
    void Fields(FieldVisitor& v) override { v("mesh", mesh); }

    void OnCreate() override;
    void OnDestroy() override;

    const std::shared_ptr<engine::Mesh>& GetMesh() const { return mesh; }
    // The renderers beside it learn of the new mesh: the box they are culled by is the mesh's.
    void SetMesh(std::shared_ptr<engine::Mesh> value);

  private:
    // A renderer beside it draws another mesh, or none.
    void TellRenderers();

    std::shared_ptr<engine::Mesh> mesh;
};

}  // namespace engine
