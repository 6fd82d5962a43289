#include "engine/headset/TrackedPose.h"

#include "engine/core/Node.h"
#include "engine/headset/Headset.h"

namespace engine {

void TrackedPose::OnEnable() {
    Headset::Current().Add(this);
    // The pose holds from the moment the node is tracked, not only from the next frame.
    GetNode().SetLocalRotation(Headset::Current().PoseRotation());
}

void TrackedPose::OnDisable() {
    Headset::Current().Remove(this);
}

}  // namespace engine
