#pragma once
// A world with every engine service installed, as the program makes it, for fixtures whose later members
// reach a service while they are initialised.
#include "engine/Engine.h"
#include "engine/core/World.h"

class EngineWorld : public engine::World {
  public:
    EngineWorld() { engine::InstallEngine(*this); }
};
