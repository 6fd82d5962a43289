#include "engine/backend/gl/GlDrawList.h"

#include <algorithm>
#include <tuple>

#include "engine/core/Node.h"

namespace engine {

void GlDrawList::Collect(const std::vector<MeshRenderer*>& renderers, const CameraView& view) {
    seen.clear();
    for (const MeshRenderer* r : renderers) {
        if (!r->IsActiveAndEnabled() || !view.SeesLayer(r->GetNode().Layer()) || !r->GetMesh()) continue;
        if (view.frustum.Intersects(r->WorldBounds())) seen.push_back(r);
    }
}

void GlDrawList::Build(GlProgramCache& programs, const CameraView& view) {
    opaque.clear();
    transparent.clear();
    for (const MeshRenderer* r : seen) {
        if (!r->IsActiveAndEnabled()) continue;
        const Vec3 offset = r->WorldBounds().center - view.position;
        const float distance = glm::dot(offset, offset);
        for (const auto& material : r->SharedMaterials()) {
            if (!material || !material->GetShader()) continue;
            const Item item{r, material.get(), &programs.Get(material->GetShader()), material->Queue(),
                            distance};
            (material->Transparent() ? transparent : opaque).push_back(item);
        }
    }
    std::sort(opaque.begin(), opaque.end(), [](const Item& a, const Item& b) {
        return std::tie(a.queue, a.program, a.material) < std::tie(b.queue, b.program, b.material);
    });
    std::sort(transparent.begin(), transparent.end(), [](const Item& a, const Item& b) {
        return a.queue != b.queue ? a.queue < b.queue : a.distance > b.distance;
    });
}

}  // namespace engine
