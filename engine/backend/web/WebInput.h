#pragma once
// Turns the page's events into the engine's input state and head: keys by their DOM code ("KeyW",
// "ArrowUp", "Escape"), mouse buttons, the wheel in notches, the pointer with its origin at the bottom left
// in drawing-buffer pixels, a one-finger touch as the primary button (the tap that selects), two fingers held
// as the back button, the browser's back (history) as a short press of the back button, and the phone's
// orientation sensor as the head.
#include <emscripten/html5.h>

#include <optional>
#include <string_view>

#include "engine/headset/DeviceOrientation.h"
#include "engine/input/KeyCode.h"

namespace engine {

class World;

std::optional<Key> KeyFromDomCode(std::string_view code);

class WebInput {
  public:
    explicit WebInput(World& world);
    ~WebInput();
    WebInput(const WebInput&) = delete;
    WebInput& operator=(const WebInput&) = delete;

    // Called once per frame before the world reads input: finishes the back button's short press, and turns
    // the latest sensor reading into the head.
    void BeginFrame();
    void SetBufferScale(float pixelsPerCssPixel, int bufferHeight);
    // The browser's back, as the history listener reports it.
    void PressBack() { backPresses++; }

  private:
    static EM_BOOL OnKey(int type, const EmscriptenKeyboardEvent* e, void* self);
    static EM_BOOL OnMouse(int type, const EmscriptenMouseEvent* e, void* self);
    static EM_BOOL OnWheel(int type, const EmscriptenWheelEvent* e, void* self);
    static EM_BOOL OnTouch(int type, const EmscriptenTouchEvent* e, void* self);
    static EM_BOOL OnOrientation(int type, const EmscriptenDeviceOrientationEvent* e, void* self);
    void SetPointer(double cssX, double cssY);

    World& world;
    float scale = 1;
    int height = 1;
    int backPresses = 0;
    bool backHeld = false;
    bool twoFingers = false;
    std::optional<DeviceAngles> sensor;
};

}  // namespace engine
