#pragma once

namespace engine {

class World;

// Makes a new world a running engine: every subsystem adds its service and frame callbacks to the world,
// and makes its components known to scene files and its assets loadable. Call once per world, before any
// scene loads; the app registers its own components beside it.
void InstallEngine(World& world);

}  // namespace engine
