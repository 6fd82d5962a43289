#include "engine/render/RenderLists.h"

#include "engine/core/Services.h"
#include "engine/core/World.h"
#include "engine/render/Camera.h"

namespace engine {

RenderLists& RenderLists::Current() {
    return World::Current().Service().render;
}

std::vector<Camera*> RenderLists::CamerasInDepthOrder() const {
    std::vector<Camera*> ordered = cameras;
    std::stable_sort(ordered.begin(), ordered.end(),
                     [](const Camera* a, const Camera* b) { return a->depth < b->depth; });
    return ordered;
}

void RenderLists::RenderNow(Camera& camera) {
    if (!drawCamera) return;
    Camera* previous = currentCamera;
    currentCamera = &camera;
    drawCamera(camera);
    currentCamera = previous;
}

}  // namespace engine
