#pragma once
// The input state of the current frame. The platform writes raw events at any time (keys, buttons, the
// pointer, the wheel, gamepad and scripted axis values); BeginFrame turns them into this frame's state,
// which component code reads through the static functions. Named axes come from "input.json":
//
// {"axes": {"Vertical": {"positive": ["W", "UpArrow"], "negative": ["S", "DownArrow"],
//                        "gamepad": "LeftStickY", "sensitivity": 3, "gravity": 3, "deadZone": 0.19,
//                        "snap": true},
//           "Mouse ScrollWheel": {"wheel": 0.1}}}
#include <array>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/Types.h"
#include "engine/input/AxisSettings.h"
#include "engine/input/ButtonState.h"
#include "engine/input/KeyCode.h"

namespace engine {

class Assets;

// A named axis, interned once so that per-frame reads do no string work.
struct AxisId {
    uint16_t index = 0xFFFF;
};

class Input {
  public:
    static constexpr int kButtons = 20;  // mouse and joystick buttons 0..19

    static Input& Current();

    // ---- reads for component code ----
    static bool GetKey(Key key);
    static bool GetKeyDown(Key key);
    static bool GetKeyUp(Key key);
    static bool GetMouseButton(int button);
    static bool GetMouseButtonDown(int button);
    static bool GetMouseButtonUp(int button);
    static bool GetJoystickButton(int button);
    static bool GetJoystickButtonDown(int button);
    static bool GetJoystickButtonUp(int button);
    // Pixels, origin at the bottom left, y up.
    static Vec2 MousePosition();
    // The pointer is somewhere else than at the last frame.
    static bool PointerMoved();
    // The pointer as a fraction of the screen it moves on: (0, 0) bottom left, (1, 1) top right.
    static Vec2 PointerViewportPoint();
    // Pixel size of the screen the pointer moves on.
    static Vec2 ScreenSize();
    // On this platform the pointer can aim the gaze: one view on a screen with a mouse, not a headset's
    // two eyes nor a phone's touch screen.
    static bool PointerAims();
    // A key or button went down, or the wheel turned, this frame.
    static bool AnyInputDown();
    static AxisId Axis(std::string_view name);
    static float GetAxis(AxisId axis);
    // Looks the name up; an axis nobody defined or set reads 0.
    static float GetAxis(std::string_view name);
    // Every key and button reads as released and every axis as 0, until pressed or moved again.
    static void ResetInputAxes();

    // ---- the platform's side ----
    void SetKey(Key key, bool down);
    void SetMouseButton(int button, bool down);
    void SetJoystickButton(int button, bool down);
    void SetPointer(Vec2 pixels);
    void SetScreenSize(Vec2 pixels);
    void SetPointerAims(bool value) { pointerAims = value; }
    void AddScroll(float notches);
    void SetGamepadAxis(GamepadAxis axis, float value);
    void SetAxisRaw(std::string_view name, float value);
    void SetAxisRaw(AxisId axis, float value);
    // Takes this frame's key and button changes and steps the axes by `dt` seconds. On the first frame,
    // loads "input.json" from the content folder when no axes were loaded before.
    void BeginFrame(float dt);

    // Throws ContentError naming the file and the JSON pointer of a bad value.
    void LoadAxes(Assets& assets, const std::string& path);
    void DefineAxis(std::string_view name, AxisSettings settings);
    AxisId Intern(std::string_view name);

  private:
    struct AxisState {
        std::string name;
        AxisSettings settings;
        float digital = 0;  // driven by keys, with sensitivity and gravity
        float analog = 0;   // the script's raw value
        float value = 0;
    };

    const ButtonState* Button(const std::array<ButtonState, kButtons>& set, int button) const;
    AxisState* Find(std::string_view name);
    void StepAxis(AxisState& axis, float dt) const;
    void Reset();

    std::array<ButtonState, kKeyCount> keys;
    std::array<ButtonState, kButtons> mouse;
    std::array<ButtonState, kButtons> joystick;
    Vec2 pointer{0, 0};
    Vec2 lastFramePointer{0, 0};
    Vec2 screen{1, 1};
    bool pointerMoved = false;
    bool pointerAims = false;
    bool anyDown = false;
    float scrolled = 0;                         // wheel notches since the last frame
    std::array<float, kGamepadAxes> gamepad{};  // by GamepadAxis; None stays 0
    std::vector<AxisState> axes;
    bool axesConfigured = false;
    bool firstFrame = true;
};

}  // namespace engine
