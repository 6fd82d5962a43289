#pragma once
// One line in the menu that tells a viewer at a screen with a mouse how to steer. It shows only where the
// pointer aims the gaze, and goes for good at the first press of a key or button or turn of the wheel:
// aiming alone does not hide it, so it is still there to say how to choose.
#include "engine/core/Component.h"

namespace app {

class ControlsHint : public engine::Component {
  public:
    void OnStart() override;
    void OnTick() override;
};

}  // namespace app
