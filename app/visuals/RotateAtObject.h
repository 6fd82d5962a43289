#pragma once
// Turns its node every frame so that its forward axis points away from the viewer's eye, with its up axis
// leaning towards the world's up: labels and flat pictures then face the viewer wherever they stand.
#include "engine/core/Component.h"

namespace app {

class RotateAtObject : public engine::Component {
  public:
    void OnTick() override;
};

}  // namespace app
