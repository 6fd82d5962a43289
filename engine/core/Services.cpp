#include "engine/core/Services.h"

namespace engine {

Services::Services(World& world_) : world(world_) {}
Services::~Services() = default;

void Services::AfterInput() {}

void Services::EndFrame(float) {}

}  // namespace engine
