#pragma once
// Put on the camera node: after input, every frame, the node's local rotation becomes the headset's pose
// (recentring × head orientation).
#include "engine/core/Component.h"

namespace engine {

class TrackedPose : public Component {
  public:
    void OnEnable() override;
    void OnDisable() override;
};

}  // namespace engine
