#pragma once
// The experience as the flow shows it, for benchmarks that draw or sweep it: the menu and the Scale scene
// loaded at once, the objects arranged, the viewer looking a little down at the experience's layers, and
// the scale magnitude left to the benchmark's code. `frame` runs one frame of the benchmark's own kind. The
// random source is seeded first, so that every run lays the objects out alike and their figures compare.
#include <functional>

#include "app/player/PlayerController.h"
#include "app/scale/ScaleDemoSetup.h"
#include "app/scale/ScalerController.h"
#include "engine/core/Random.h"
#include "engine/core/SceneManager.h"
#include "engine/core/World.h"
#include "engine/headset/Headset.h"

namespace bench {

inline void ShowExperience(engine::World& world, const std::function<void()>& frame) {
    engine::Random::Seed(1);
    world.Scenes().ReadBuildOrder();
    world.Scenes().SetThreaded(false);
    world.Scenes().LoadNow("Menu", engine::LoadMode::Single);
    world.Scenes().LoadNow("Scale", engine::LoadMode::Additive);
    world.Get<engine::Headset>().SetGazeDirection({0, -0.25f, 1});
    app::ScaleDemoSetup::Current()->Setup();
    frame();
    frame();
    // After the flow's first tick, which shows the menu's layers.
    app::PlayerController::SeeScale(true);
    app::ScalerController::ScaleSource = app::ScalerController::ControlSource::Code;
}

}  // namespace bench
