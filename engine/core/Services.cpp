#include "engine/core/Services.h"

#include "engine/core/World.h"

namespace engine {

Services::Services(World& world_) : world(world_) {}
Services::~Services() = default;

void Services::AfterInput() {
    input.BeginFrame(world.GameClock().DeltaTime());
    headset.ApplyPoses();
}

void Services::EndFrame(float dt) { audio.EndFrame(dt); }

}  // namespace engine
