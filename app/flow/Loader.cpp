#include "app/flow/Loader.h"

#include "engine/core/SceneManager.h"
#include "engine/core/World.h"

namespace app {

void Loader::OnStart() {
    StartTask(LoadNextScene());
}

engine::Task Loader::LoadNextScene() {
    co_await engine::WaitSeconds{2};
    engine::World& world = GetWorld();
    world.Scenes().LoadAsync(world.ActiveScene().BuildIndex() + 1, engine::LoadMode::Single);
}

}  // namespace app
