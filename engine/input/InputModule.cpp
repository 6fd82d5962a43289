#include "engine/input/InputModule.h"

#include "engine/core/World.h"
#include "engine/input/Input.h"

namespace engine {

void InstallInput(World& world) {
    Input& input = world.AddService<Input>();
    world.AddPhaseCallback(FramePhase::AfterInput,
                           [&input, &world](float) { input.BeginFrame(world.GameClock().DeltaTime()); });
}

}  // namespace engine
