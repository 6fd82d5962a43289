#pragma once

namespace engine {

// Makes the engine's components known to scene files by name, and the engine's assets loadable.
void RegisterEngineComponents();

}  // namespace engine
