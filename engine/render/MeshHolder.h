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
    std::shared_ptr<Mesh> mesh;

    void Fields(FieldVisitor& v) override { v("mesh", mesh); }
};

}  // namespace engine
