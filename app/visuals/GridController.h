#pragma once
// Keeps a grid tinted with the scale's current colour: the late tick writes it into the renderer's own
// material, so the grid changes colour in the same frame as the rest of the scene.
#include "engine/core/Component.h"
#include "engine/core/Ref.h"

namespace engine {
class MeshRenderer;
}

namespace app {

class GridController : public engine::Component {
  public:
    void OnCreate() override;
    void OnLateTick() override;

  private:
    engine::Ref<engine::MeshRenderer> renderer;
};

}  // namespace app
