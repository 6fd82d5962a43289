#pragma once
// Turns SDL's events into the engine's input state, head and focus: keys by their label, mouse buttons
// (left 0, right 1, middle 2), the wheel in notches, the pointer with its origin at the bottom left, a touch
// as the primary button, and game controllers (left stick to the gamepad axes the named axes read, the south
// button as joystick button 0 and the others by SDL's numbering, back and start as Escape). The mouse steers
// the head while the right button is held, and always in full screen.
#include <SDL.h>

#include <optional>
#include <vector>

#include "engine/input/KeyCode.h"

namespace engine {

class World;

std::optional<Key> KeyFromSdl(SDL_Keycode key);

class SdlInputMapper {
  public:
    static constexpr float kDegreesPerPixel = 0.2f;

    explicit SdlInputMapper(World& world_) : world(world_) {}
    ~SdlInputMapper();
    SdlInputMapper(const SdlInputMapper&) = delete;
    SdlInputMapper& operator=(const SdlInputMapper&) = delete;

    void Handle(const SDL_Event& event);
    // The window's size in the units SDL reports the pointer in.
    void SetWindowSize(int width, int height);
    void SetFullscreen(bool value);
    bool Steering() const { return focused && (fullscreen || steerButton); }

  private:
    void HandleKey(const SDL_KeyboardEvent& e);
    void HandleMouseButton(const SDL_MouseButtonEvent& e);
    void HandleMotion(const SDL_MouseMotionEvent& e);
    void HandleFinger(const SDL_TouchFingerEvent& e);
    void HandleControllerButton(const SDL_ControllerButtonEvent& e);
    void HandleControllerAxis(const SDL_ControllerAxisEvent& e);
    void HandleControllerDevice(const SDL_ControllerDeviceEvent& e);
    void HandleWindow(const SDL_WindowEvent& e);
    void UpdateRelativeMode();

    World& world;
    std::vector<SDL_GameController*> controllers;
    int width = 1, height = 1;
    bool fullscreen = false;
    bool steerButton = false;
    bool focused = true;
};

}  // namespace engine
