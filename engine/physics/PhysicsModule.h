#pragma once

namespace engine {

class World;

// Gives the world its Physics (the ray queries over colliders) and makes the colliders known to scene files.
void InstallPhysics(World& world);

}  // namespace engine
