#include "engine/render/MeshRenderer.h"

#include <algorithm>

#include "engine/core/Node.h"
#include "engine/core/World.h"
#include "engine/render/MeshHolder.h"
#include "engine/render/RenderLists.h"

namespace engine {

void MeshRenderer::OnCreate() {
    holder = GetComponent<MeshHolder>();
    RenderLists::Current().Made(this);
}

void MeshRenderer::OnEnable() {
    RenderLists::Current().Add(this);
}

void MeshRenderer::OnDisable() {
    RenderLists::Current().Remove(this);
}

void MeshRenderer::OnDestroy() {
    RenderLists::Current().Retire(*this);
}

std::shared_ptr<Material> MeshRenderer::Material() {
    Materials();
    return materials.empty() ? nullptr : materials.front();
}

const std::vector<std::shared_ptr<engine::Material>>& MeshRenderer::Materials() {
    if (!ownCopies) {
        for (auto& m : materials)
            if (m) m = std::make_shared<engine::Material>(*m);
        ownCopies = true;
    }
    return materials;
}

void MeshRenderer::SetSharedMaterial(std::shared_ptr<engine::Material> material) {
    if (materials.empty())
        materials.push_back(std::move(material));
    else
        materials.front() = std::move(material);
    ownCopies = false;
}

void MeshRenderer::SetSharedMaterials(std::vector<std::shared_ptr<engine::Material>> list) {
    materials = std::move(list);
    ownCopies = false;
}

Mesh* MeshRenderer::GetMesh() const {
    if (!holder || !holder->IsAlive()) holder = GetComponent<MeshHolder>();
    return holder ? holder->GetMesh().get() : nullptr;
}

Bounds MeshRenderer::WorldBounds() const {
    const Mesh* mesh = GetMesh();
    if (!mesh) return Bounds{GetNode().Position(), Vec3(0)};
    return mesh->bounds.Transformed(GetNode().LocalToWorld());
}

}  // namespace engine
