#include "engine/physics/PhysicsModule.h"

#include "engine/core/ComponentType.h"
#include "engine/core/World.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/Physics.h"
#include "engine/physics/SphereCollider.h"

namespace engine {

void InstallPhysics(World& world) {
    ComponentRegistry::Register<BoxCollider>("BoxCollider");
    ComponentRegistry::Register<SphereCollider>("SphereCollider");
    world.AddService<Physics>();
}

}  // namespace engine
