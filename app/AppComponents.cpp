#include "app/AppComponents.h"

#include "app/flow/Loader.h"
#include "app/flow/LogoAnimation.h"
#include "app/player/PlayerController.h"
#include "engine/core/ComponentType.h"

namespace app {

void RegisterAppComponents() {
    engine::ComponentRegistry::Register<Loader>("Loader");
    engine::ComponentRegistry::Register<LogoAnimation>("LogoAnimation");
    engine::ComponentRegistry::Register<PlayerController>("PlayerController");
}

}  // namespace app
