#pragma once
// The engine services a world carries beside its nodes: assets, input, audio, headset, physics and the
// lists the renderer draws from. Component code reaches each through its own static accessor.
#include "engine/audio/AudioSystem.h"
#include "engine/core/Assets.h"
#include "engine/headset/Headset.h"
#include "engine/input/Input.h"
#include "engine/physics/Physics.h"
#include "engine/render/RenderLists.h"

namespace engine {

class World;

class Services {
  public:
    explicit Services(World& world);
    ~Services();

    // Frame points the services act at: right after the platform's input (this frame's input state, then
    // the head pose on tracked nodes), and once the frame is over (audio).
    void AfterInput();
    void EndFrame(float dt);

    World& world;
    Assets assets;
    RenderLists render;
    Input input;
    Headset headset;
    Physics physics;
    AudioSystem audio;
};

}  // namespace engine
