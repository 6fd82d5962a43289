#include "engine/headset/HeadsetModule.h"

#include "engine/core/ComponentType.h"
#include "engine/core/World.h"
#include "engine/headset/Headset.h"
#include "engine/headset/TrackedPose.h"

namespace engine {

void InstallHeadset(World& world) {
    ComponentRegistry::Register<TrackedPose>("TrackedPose");
    Headset& headset = world.AddService<Headset>();
    world.AddPhaseCallback(FramePhase::AfterInput, [&headset](float) { headset.ApplyPoses(); });
}

}  // namespace engine
