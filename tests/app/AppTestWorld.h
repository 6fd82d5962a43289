#pragma once
// A world with a preference store on a fresh temporary file, stepped at a fixed frame time. The app's shared
// state is put back first, so a test meets the app as a fresh run of the program would, whatever ran before.
#include <gtest/gtest.h>

#include <filesystem>
#include <memory>
#include <string>

#include "app/AppComponents.h"
#include "engine/Engine.h"
#include "engine/core/Prefs.h"
#include "engine/core/World.h"

namespace app::testing {

inline constexpr float kFrame = 0.02f;

class AppTestWorld : public ::testing::Test {
  protected:
    AppTestWorld() {
        const auto* info = ::testing::UnitTest::GetInstance()->current_test_info();
        dir = std::filesystem::path(::testing::TempDir()) /
              ("tenfold_app_" + std::string(info->test_suite_name()) + "_" + info->name());
        std::filesystem::remove_all(dir);
        std::filesystem::create_directories(dir);
        prefs = std::make_unique<engine::Prefs>(dir / "prefs.json");
        engine::Prefs::SetCurrent(prefs.get());
        ResetSharedState();
        world = std::make_unique<engine::World>();
        engine::InstallEngine(*world);
    }

    ~AppTestWorld() override {
        world.reset();
        engine::Prefs::SetCurrent(nullptr);
        prefs.reset();
        std::filesystem::remove_all(dir);
    }

    void Frames(int count, float dt = kFrame) {
        for (int i = 0; i < count; ++i)
            world->Frame(dt);
    }
    // Steps frames until `done` holds, at most `limit` of them; returns the number of frames run.
    template <class F>
    int FramesUntil(F&& done, int limit = 5000) {
        int n = 0;
        while (!done() && n < limit) {
            world->Frame(kFrame);
            ++n;
        }
        return n;
    }

    // Adds a component whose fields `fill` sets before its creation hook runs, as a scene load would.
    template <class T, class F>
    T& Create(engine::Node& node, F&& fill) {
        world->BeginCreationBatch();
        T* c = node.AddComponent<T>();
        fill(*c);
        world->EndCreationBatch();
        return *c;
    }

    std::filesystem::path dir;
    std::unique_ptr<engine::Prefs> prefs;
    std::unique_ptr<engine::World> world;
};

}  // namespace app::testing
