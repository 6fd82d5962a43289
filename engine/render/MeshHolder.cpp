#include "engine/render/MeshHolder.h"

#include "engine/core/Node.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/RenderLists.h"

namespace engine {

void MeshHolder::OnCreate() {
    TellRenderers();
}

void MeshHolder::OnDestroy() {
    TellRenderers();
}

void MeshHolder::SetMesh(std::shared_ptr<engine::Mesh> value) {
    mesh = std::move(value);
    TellRenderers();
}

void MeshHolder::TellRenderers() {
    for (Component* c : GetNode().Components())
        if (auto* renderer = dynamic_cast<MeshRenderer*>(c)) RenderLists::Current().MeshSwapped(*renderer);
}

}  // namespace engine
