#pragma once

namespace engine {

class World;

// Gives the world its Input, which takes the platform's raw events as this frame's state right after input.
void InstallInput(World& world);

}  // namespace engine
