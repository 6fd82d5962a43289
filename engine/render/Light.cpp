#include "engine/render/Light.h"

#include "engine/render/RenderLists.h"

namespace engine {

void Light::OnEnable() {
    RenderLists::Current().Add(this);
}

void Light::OnDisable() {
    RenderLists::Current().Remove(this);
}

}  // namespace engine
