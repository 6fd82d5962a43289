#include "engine/Engine.h"

#include "engine/audio/AudioModule.h"
#include "engine/headset/HeadsetModule.h"
#include "engine/input/InputModule.h"
#include "engine/physics/PhysicsModule.h"
#include "engine/render/RenderModule.h"

namespace engine {

// Services are torn down in the reverse of this order, so audio, which reads the head pose, goes before the
// headset. Callbacks of one phase run in this order too: the head pose follows this frame's input state.
void InstallEngine(World& world) {
    InstallRender(world);
    InstallInput(world);
    InstallHeadset(world);
    InstallPhysics(world);
    InstallAudio(world);
}

}  // namespace engine
